// The text conversions of the boxes: dates, times and numbers, strict and with a default.
#include "FuzzInput.h"
#include "platform/Convert.h"
#include "platform/Db.h"

template <typename Fn>
static void tolerant(Fn fn)
{
    try {
        fn();
    } catch (const vlm::DbError &) {
        // The conversion error is the answer for a text that is no date or no number.
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString s = fuzz::text(data, size);
    tolerant([&] {
        const QDate d = vlm::strToDate(s);
        // A date read from a text writes back as a text that reads as the same date.
        if (vlm::strToDate(vlm::dateToStr(d)) != d) __builtin_trap();
        vlm::serialFromDate(d);
        vlm::dayOfWeek(d);
        vlm::italianWeekday(d);
    });
    vlm::isDateText(s);
    tolerant([&] { vlm::strToInt(s); });
    tolerant([&] { vlm::strToTime(s); });
    tolerant([&] { vlm::strToFloat(s); });
    vlm::strToIntDef(s, -1);
    vlm::serverDateText(s);
    vlm::monthFromItalian(s);
    const qint64 n = vlm::strToIntDef(s, 0);
    vlm::dateFromSerial(n);
    vlm::italianMonth(int(n));
    return 0;
}

// The package code reader: any text a scanner may type into an article box.
#include "FuzzInput.h"
#include "stock/Barcode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString code = fuzz::text(data, size);
    const QString ean = vlm::EanDaCodice(code);
    const QString scadenza = vlm::ScadenzaDaCodice(code);
    const QString lotto = vlm::LottoDaCodice(code);
    // What the reader gives is always a piece of the code or a date it names.
    if (!ean.isEmpty() && !code.contains(ean)) __builtin_trap();
    if (!lotto.isEmpty() && !code.contains(lotto)) __builtin_trap();
    if (!scadenza.isEmpty() && scadenza.size() != 10) __builtin_trap();
    return 0;
}

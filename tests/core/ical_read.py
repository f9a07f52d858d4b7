#!/usr/bin/env python3
"""Reads a calendar file or an invitation mail with real parsers and prints what they found.

    ical_read.py ics FILE    the calendar (icalendar)
    ical_read.py mail FILE   the mail message (email), and its calendar part as above

Prints one JSON object. The times of every event are given in UTC three ways: as icalendar
reads them, through the file's own VTIMEZONE, and through the system's zone database
(zoneinfo), so that a wrong VTIMEZONE or a wrong local time both show.
"""
import datetime
import email
import email.policy
import json
import sys
import zoneinfo

import icalendar

UTC = datetime.timezone.utc


def iso(dt):
    return dt.astimezone(UTC).strftime("%Y-%m-%dT%H:%M:%SZ")


def raw_checks(data):
    lines = data.split(b"\r\n")
    bad_utf8 = 0
    for line in lines:
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            bad_utf8 += 1
    return {
        "endsWithCrlf": data.endswith(b"\r\n"),
        "bareLineEnds": sum(1 for line in lines if b"\n" in line or b"\r" in line),
        "longestLine": max(len(line) for line in lines),
        "foldedLines": sum(1 for line in lines if line.startswith(b" ")),
        "linesNotUtf8": bad_utf8,
    }


def three_ways(prop, file_tz):
    dt = prop.dt
    out = {"tzid": prop.params.get("TZID", ""), "icalendar": iso(dt)}
    if prop.params.get("TZID"):
        naive = dt.replace(tzinfo=None)
        out["vtimezone"] = iso(file_tz.localize(naive, is_dst=True)) if file_tz else ""
        out["zoneinfo"] = iso(naive.replace(tzinfo=zoneinfo.ZoneInfo(prop.params["TZID"]), fold=0))
        out["wall"] = naive.strftime("%Y-%m-%dT%H:%M:%S")
    else:
        out["vtimezone"] = out["zoneinfo"] = iso(dt)
        out["wall"] = ""
    return out


def read_ics(data):
    cal = icalendar.Calendar.from_ical(data)
    tzs = cal.walk("VTIMEZONE")
    file_tz = tzs[0].to_tz() if tzs else None
    events = []
    for ev in cal.walk("VEVENT"):
        att = ev.get("ATTENDEE")
        events.append({
            "uid": str(ev.get("UID", "")),
            "sequence": int(ev.get("SEQUENCE", -1)),
            "status": str(ev.get("STATUS", "")),
            "summary": str(ev.get("SUMMARY", "")),
            "location": str(ev.get("LOCATION", "")),
            "description": str(ev.get("DESCRIPTION", "")),
            "organizer": str(ev.get("ORGANIZER", "")),
            "attendee": str(att) if att is not None else "",
            "attendeeName": str(att.params.get("CN", "")) if att is not None else "",
            "dtstamp": iso(ev.decoded("DTSTAMP")),
            "dtstampIsUtc": ev.decoded("DTSTAMP").utcoffset() == datetime.timedelta(0),
            "start": three_ways(ev["DTSTART"], file_tz),
            "end": three_ways(ev["DTEND"], file_tz) if "DTEND" in ev else None,
            "alarms": [{"action": str(a.get("ACTION", "")),
                        "minutesBefore": int(-a.decoded("TRIGGER").total_seconds() // 60)}
                       for a in ev.walk("VALARM")],
        })
    return {
        "raw": raw_checks(data),
        "prodid": str(cal.get("PRODID", "")),
        "version": str(cal.get("VERSION", "")),
        "method": str(cal.get("METHOD", "")),
        "timezones": [str(t.get("TZID")) for t in tzs],
        "events": events,
    }


def read_mail(data):
    msg = email.message_from_bytes(data, policy=email.policy.default)
    parts = []
    out = {
        "subject": str(msg["Subject"]),
        "to": str(msg["To"]),
        "mimeVersion": str(msg["MIME-Version"]),
        "contentType": msg.get_content_type(),
        "defects": len(msg.defects),
        "parts": parts,
    }
    for part in msg.iter_parts() if msg.is_multipart() else []:
        p = {
            "contentType": part.get_content_type(),
            "charset": str(part.get_param("charset") or ""),
            "method": str(part.get_param("method") or ""),
            "encoding": str(part["Content-Transfer-Encoding"] or ""),
            "defects": len(part.defects),
        }
        payload = part.get_payload(decode=True)
        if p["contentType"] == "text/calendar":
            p["calendar"] = read_ics(payload)
        else:
            p["text"] = payload.decode(p["charset"] or "ascii")
        parts.append(p)
    return out


def main():
    mode, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        data = f.read()
    result = read_ics(data) if mode == "ics" else read_mail(data)
    json.dump(result, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# Reads an iCalendar file with python3-icalendar and prints one line an
# event: its UID, its start in universal time and its summary.
import sys

import icalendar

with open(sys.argv[1], "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())
for event in calendar.walk("VEVENT"):
    start = event.decoded("DTSTART")
    print(str(event["UID"]), start.strftime("%Y-%m-%d %H:%M"), str(event["SUMMARY"]), sep="\t")

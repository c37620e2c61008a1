/*
 * Decides whether a fetched list may be used, from its signature result, its publish time and its
 * hash. judge parses the time with utcSeconds, compares it with the record kept on disk, and
 * writes a new record when it accepts a different list. Failures are counted in the Tracker
 * between calls, so one Tracker has to see the fetches in turn; the record is in a file and
 * outlasts it.
 */
#include "logic/ListTrust.h"

namespace listtrust
{
namespace
{
bool isLeapYear (int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
juce::int64 daysFromCivil (int y, int m, int d)
{
    // Counting the year from March puts the leap day last, so no month's offset depends on the
    // year. 1970-01-01 becomes year 1969, day 306, era 4, and 584388 + 135080 - 719468 gives 0.
    y -= m <= 2 ? 1 : 0;
    const auto era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<juce::int64> (y - era * 400);
    const auto doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const auto doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<juce::int64> (era) * 146097 + doe - 719468;
}

int field (const juce::String& text, int start, int length)
{
    return text.substring (start, start + length).getIntValue();
}
} // namespace

std::optional<juce::int64> utcSeconds (const juce::String& iso)
{
    // Exactly one form, so that text order is time order and no zone or fraction slips by.
    if (iso.length() != 20)
        return std::nullopt;

    const juce::String shape ("dddd-dd-ddTdd:dd:ddZ");

    for (int i = 0; i < 20; ++i)
    {
        const auto c = iso[i];
        const auto want = shape[i];

        if (want == 'd' ? !(c >= '0' && c <= '9') : c != want)
            return std::nullopt;
    }

    const int year = field (iso, 0, 4), month = field (iso, 5, 2), day = field (iso, 8, 2);
    const int hour = field (iso, 11, 2), minute = field (iso, 14, 2), second = field (iso, 17, 2);
    static constexpr int monthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    // 1900-02-29 is refused, as 1900 is no leap year, while 2000-02-29 passes.
    if (day > monthDays[month - 1] + (month == 2 && isLeapYear (year) ? 1 : 0))
        return std::nullopt;

    return daysFromCivil (year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

juce::String utcText (juce::int64 seconds)
{
    // The civil date of a day count, the inverse of daysFromCivil.
    auto days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    // days was rounded down, so inDay stays within 0 and 86399 before 1970 too: -1 gives day -1
    // and 86399, which is 1969-12-31T23:59:59Z.
    const auto inDay = seconds - days * 86400;
    days += 719468;
    const auto era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = days - era * 146097;
    const auto yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const auto doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March: day 306 gives 10, which is January, and the year below goes up
    // by one.
    const auto mp = (5 * doy + 2) / 153;
    const auto day = doy - (153 * mp + 2) / 5 + 1;
    const auto month = mp < 10 ? mp + 3 : mp - 9;
    const auto year = yoe + era * 400 + (month <= 2 ? 1 : 0);

    const auto two = [] (juce::int64 n) { return juce::String (n).paddedLeft ('0', 2); };
    return juce::String (year).paddedLeft ('0', 4) + "-" + two (month) + "-" + two (day) + "T" + two (inDay / 3600) +
           ":" + two (inDay / 60 % 60) + ":" + two (inDay % 60) + "Z";
}

std::optional<Record> readRecord (const juce::File& file)
{
    const auto words = juce::StringArray::fromTokens (file.loadFileAsString().trim(), " ", "");

    // A missing or malformed file counts as no record, so judge takes the next list it accepts as
    // the first ever.
    if (words.size() != 2 || !utcSeconds (words[0]).has_value() || words[1].length() != 64)
        return std::nullopt;

    return Record{ words[0], words[1] };
}

bool writeRecord (const juce::File& file, const Record& record)
{
    return file.getParentDirectory().createDirectory() &&
           file.replaceWithText (record.published + " " + record.sha256 + "\n");
}

Outcome Tracker::judge (Fetched fetched,
                        const juce::String& published,
                        const juce::String& expires,
                        const juce::String& sha256,
                        const juce::File& record,
                        juce::int64 nowSeconds)
{
    Outcome outcome;

    // An unreachable site says nothing about the list, so neither count is raised or reset.
    if (fetched == Fetched::unreachable)
        return outcome;

    const auto stamp = utcSeconds (published);

    if (fetched == Fetched::badSignature || !stamp.has_value())
    {
        ++failedChecks;
        olderLists = 0;
        outcome.retrySoon = true;

        // After an accepted list, a single failure only asks for a retry; a second in a row is
        // told.
        if (failedChecks >= 2 || !acceptedOnce)
            outcome.message = unsignedMessage();

        return outcome;
    }

    failedChecks = 0;
    const auto kept = readRecord (record);
    const Record offered{ published, sha256 };

    // Same time, same bytes: the list the hub already has, fetched again.
    if (kept.has_value() && (published < kept->published || (published == kept->published && sha256 != kept->sha256)))
    {
        // Both times have the one form utcSeconds admits, so comparing the text compared the
        // times. The same time with another hash is refused too, and the third refusal in a row is
        // told.
        ++olderLists;
        outcome.retrySoon = true;

        if (olderLists >= 3)
            outcome.message = olderMessage();

        return outcome;
    }

    olderLists = 0;
    acceptedOnce = true;
    outcome.use = true;
    outcome.firstEver = !kept.has_value();

    if (!kept.has_value() || !(*kept == offered))
        writeRecord (record, offered);

    // A list without a readable end is treated as out of date: it says nothing of how long it holds.
    const auto end = utcSeconds (expires);

    // An expired list keeps use set and only adds the message; the end second itself still counts
    // as in date.
    if (!end.has_value() || nowSeconds > *end)
        outcome.message = outOfDateMessage (published);

    return outcome;
}

juce::String unsignedMessage()
{
    return "The download site's list isn't signed by Velquor.";
}

juce::String olderMessage()
{
    return "The download site sent an older list than before.";
}

juce::String outOfDateMessage (const juce::String& published)
{
    return "The download site's list is out of date (published " + published.substring (0, 10) + ").";
}
} // namespace listtrust

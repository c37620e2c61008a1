#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Whether the hub uses a list the download site sent, after its signature: a list older than the
// newest one accepted so far (by "published", kept on disk so it outlives the hub), or as new but
// with other bytes, is a rollback and is refused. Counts what went wrong in a row, so that one
// odd answer is only retried while one that persists is said on the status line.
namespace listtrust
{
// "YYYY-MM-DDTHH:MM:SSZ" as seconds since 1970, or nothing for any other text.
std::optional<juce::int64> utcSeconds (const juce::String& iso);
juce::String utcText (juce::int64 seconds);

// The newest list accepted: its "published" and the SHA-256 of its bytes.
struct Record
{
    juce::String published;
    juce::String sha256;

    bool operator== (const Record& other) const { return published == other.published && sha256 == other.sha256; }
};

std::optional<Record> readRecord (const juce::File& file);
bool writeRecord (const juce::File& file, const Record& record);

enum class Fetched
{
    unreachable,  // no answer, or too long
    badSignature, // no signature line, or one no trusted key made, or signed but unusable
    signedList    // signature good, with a readable "published"
};

struct Outcome
{
    bool use = false;       // merge the list
    bool retrySoon = false; // ask again in a minute rather than ten
    bool firstEver = false; // no list was accepted before on this disk
    juce::String message;   // for the status line, or "" to leave it
};

struct Tracker
{
    int failedChecks = 0;
    int olderLists = 0;
    bool acceptedOnce = false; // by this hub, since it started

    // published and expires as the list gives them; nowSeconds the wall clock. Updates the
    // record on disk when the list is newer.
    Outcome judge (Fetched fetched,
                   const juce::String& published,
                   const juce::String& expires,
                   const juce::String& sha256,
                   const juce::File& record,
                   juce::int64 nowSeconds);
};

juce::String unsignedMessage();
juce::String olderMessage();
juce::String outOfDateMessage (const juce::String& published);
} // namespace listtrust

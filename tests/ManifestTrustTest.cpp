/*
 * Checks that the hub uses a list only if a known key signed it and it is no older than the one
 * accepted before, and when a refusal shows in the status message. The first tests call the
 * signature and time functions directly; the others run a whole HubComponent against a local
 * server whose answer the fixture swaps before each fetch. The signed form is a line with the
 * signature, followed by the bytes of the list. Accepted lists leave a record and notes files on
 * disk, and the hub counts failures in a row, so the order of fetches within a test matters.
 */
#include "logic/ListTrust.h"
#include "logic/Locations.h"
#include "logic/ManifestFetch.h"
#include "logic/ManifestSignature.h"
#include "support/HubTestUtils.h"
#include "support/LoopbackServer.h"
#include "support/SignedList.h"
#include "support/SiteSetting.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <mutex>

namespace
{
using Reply = LoopbackServer::Reply;

// Compared in full with the hub's status message, so a change to the wording there has to be made
// here as well.
const juce::String unsignedText = "The download site's list isn't signed by Velquor.";
const juce::String olderText = "The download site sent an older list than before.";

// A list of Korvel at a version, published at a given time and expiring a month on.
juce::String listOf (const juce::String& version, const juce::String& published, const juce::String& notes = "1.0\n- x")
{
    // 30 * 86400 seconds are 30 days, so a list published at 2027-01-01T10:00:00Z expires at
    // 2027-01-31T10:00:00Z. A time that can't be read counts as 0, which puts the expiry in
    // January 1970.
    const auto seconds = listtrust::utcSeconds (published).value_or (0);
    // Only the notes go through JSON::toString, which quotes them and escapes their line feeds.
    // The version and the time are pasted in as they are and must not contain quotes or
    // backslashes.
    return "{\"published\": \"" + published + "\", \"expires\": \"" + listtrust::utcText (seconds + 30 * 86400) +
           "\", \"items\": {\"Korvel\": {\"version\": \"" + version + "\", \"notes\": " + juce::JSON::toString (notes) +
           "}}}";
}

// An Ed25519 pair made by openssl, read the way the build and the publisher read theirs.
struct OtherKey
{
    ManifestKey seed{};
    ManifestKey publicKey{};
    // The two keys above mean something only when this is true, so a test has to assert it before
    // signing or verifying with them.
    bool made = false;

    explicit OtherKey (const juce::File& folder)
    {
        // Picks a name that isn't taken yet, so several keys can share one folder: the first is
        // key.pem with key.pub.pem, the next gets a number in its name.
        const auto pem = folder.getNonexistentChildFile ("key", ".pem");
        const auto pub = pem.withFileExtension ("pub.pem");
        juce::ChildProcess gen, out;
        // The public key is derived from the private key's file, so the second process may start
        // only after the first has finished. Waiting, for up to 20 seconds each, tells only that a
        // process ended; whether it worked shows below, when both files have to parse.
        made = gen.start (
                   juce::StringArray{ "openssl", "genpkey", "-algorithm", "ed25519", "-out", pem.getFullPathName() }) &&
               gen.waitForProcessToFinish (20000) &&
               out.start (juce::StringArray{
                   "openssl", "pkey", "-in", pem.getFullPathName(), "-pubout", "-out", pub.getFullPathName() }) &&
               out.waitForProcessToFinish (20000);
        const auto s = manifestPrivateKeyFromPem (pem.loadFileAsString());
        const auto p = manifestPublicKeyFromPem (pub.loadFileAsString());
        made = made && s.has_value() && p.has_value();

        if (made)
        {
            seed = *s;
            publicKey = *p;
        }
    }
};

// The UTF-8 bytes without the terminating zero. The signature covers the exact bytes, so one extra
// zero would make it another list.
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// The first block is taken by value, so appending leaves the caller's block alone.
juce::MemoryBlock joined (juce::MemoryBlock a, const juce::MemoryBlock& b)
{
    a.append (b.getData(), b.getSize());
    return a;
}

// The hub against a site whose answer the test sets before each fetch.
class ListTrust : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, and the order matters: the
    // server's handler reads the lock and the answer, the site setting needs the server's address,
    // and the hub, made later in start(), needs all of them in place.
    TempHome home;
    juce::File scratch{ juce::File::createTempFile ("orvo-keys") };
    std::mutex lock;
    // What a test gets from start() if it hasn't called serve() before: a properly signed list
    // with Korvel 1.0.0.
    juce::MemoryBlock answer{ signedlist::signedBytes (listOf ("1.0.0", "2027-01-01T10:00:00Z")) };
    LoopbackServer server{ [this] (const juce::String&)
                           {
                               // Held while the answer is copied, so that serve() can't swap the
                               // block halfway through.
                               std::lock_guard<std::mutex> l (lock);
                               Reply r;
                               r.body = juce::MemoryBlock (answer.getData(), answer.getSize());
                               return r;
                           } };
    SiteSetting site{ server.baseUrl() };
    std::unique_ptr<HubComponent> hub;

    void SetUp() override { scratch.createDirectory(); }
    void TearDown() override
    {
        hub.reset();
        scratch.deleteRecursively();
    }

    void serve (const juce::MemoryBlock& body)
    {
        std::lock_guard<std::mutex> l (lock);
        // Copies made, then moved in, here and in the server: JUCE 7's copy assignment hands
        // memcpy a null pointer when both blocks are empty, which the sanitizer stops on.
        answer = juce::MemoryBlock (body.getData(), body.getSize());
    }

    // A new hub fetches by itself, and this waits for that fetch to end, so it counts as the first
    // one in tests that count failures. The status message isn't preset here, unlike in fetch().
    void start()
    {
        hub = std::make_unique<HubComponent>();
        ASSERT_TRUE (runUntil ([&] { return !hub->fetching; }));
    }

    void fetch (const juce::MemoryBlock& body)
    {
        serve (body);
        // Preset so that the message tells what this fetch did: if it still reads "Ready"
        // afterwards, the fetch said nothing.
        hub->setStatusMessage ("Ready");
        hub->fetchManifest();
        ASSERT_TRUE (runUntil ([&] { return !hub->fetching; }));
    }

    // Gives a readable text for a missing record, where at() alone would throw and end the test
    // without showing what was compared.
    juce::String korvel() const
    {
        return hub->remotes.count ("Korvel") ? hub->remotes.at ("Korvel").version : "(none)";
    }
};
} // namespace

TEST (ListSignature, OnlyTheKeysGivenAndOnlyTheseBytes)
{
    const auto folder = juce::File::createTempFile ("orvo-keys");
    folder.createDirectory();
    const OtherKey oldKey (folder), newKey (folder), stranger (folder);
    // The keys were read into memory by the constructors, so the files are no longer needed, and
    // no assertion below can leave them behind.
    folder.deleteRecursively();
    ASSERT_TRUE (oldKey.made && newKey.made && stranger.made);

    // Two keys compiled in while the maker moves from one to the other: either signs.
    const std::vector<ManifestKey> both{ oldKey.publicKey, newKey.publicKey };
    const auto list = bytesOf (listOf ("1.0.0", "2027-01-01T10:00:00Z"));

    for (auto* key : { &oldKey, &newKey })
    {
        const auto verified = verifiedManifest (signManifest (list, key->seed), both);
        ASSERT_TRUE (verified.has_value());
        // What comes back is the list without its signature line, byte for byte.
        EXPECT_EQ (*verified, list);
    }

    const auto genuine = signManifest (list, newKey.seed);
    // The "true" keeps the line feed, so another list can be put right behind this line to form a
    // complete file.
    const auto line = genuine.toString().upToFirstOccurrenceOf ("\n", true, false);
    auto flipped = genuine;
    // The list ends in three closing braces, and this hits the first of them, turning "}" into
    // "|". The change is therefore in the list and not in the signature line.
    static_cast<char*> (flipped.getData())[flipped.getSize() - 3] ^= 1;

    struct Row
    {
        const char* name;
        juce::MemoryBlock form;
    };

    // Each row spoils one thing. An Ed25519 signature has 64 bytes, which is 88 characters in
    // base64: the row of asterisks has the right length but the wrong characters, and the first 44
    // characters of the real line decode to only 33 bytes.
    const Row refused[] = {
        { "a key not compiled in", signManifest (list, stranger.seed) },
        { "one byte of the list changed", flipped },
        { "a byte added",
          [&]
          {
              auto b = genuine;
              b.append (" ", 1);
              return b;
          }() },
        { "another list's signature", bytesOf (line + listOf ("9.9.9", "2027-01-01T10:00:00Z")) },
        { "the list alone", list },
        { "no line feed", bytesOf (line.trimEnd()) },
        { "a signature line that is no base64",
          joined (bytesOf (juce::String::repeatedString ("*", 88) + "\n"), list) },
        { "a short signature", joined (bytesOf (line.substring (0, 44) + "\n"), list) },
    };

    for (auto& row : refused)
    {
        SCOPED_TRACE (row.name);
        EXPECT_FALSE (verifiedManifest (row.form, both).has_value());
    }

    // The same bytes would pass with both keys, so dropping a key from the list is enough to end
    // its validity.
    EXPECT_FALSE (verifiedManifest (genuine, { oldKey.publicKey }).has_value());
}

TEST (ListSignature, UtcTimesInOneFormOnly)
{
    struct Row
    {
        const char* text;
        bool valid;
    };

    // The calendar is checked as well as the form: 29 February exists in 2028 but not in 2027, and
    // hour 24 is refused. An offset is refused even when it is zero, and so are fractions of a
    // second, a space for the "T" and a month of one digit.
    const Row rows[] = {
        { "2027-01-02T13:45:00Z", true },    { "2028-02-29T00:00:00Z", true },
        { "2027-02-29T00:00:00Z", false },   { "2027-13-01T00:00:00Z", false },
        { "2027-01-02T24:00:00Z", false },   { "2027-01-02T13:45:00+00:00", false },
        { "2027-01-02T13:45:00.5Z", false }, { "2027-01-02 13:45:00Z", false },
        { "2027-1-02T13:45:00Z", false },    { "", false },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (listtrust::utcSeconds (row.text).has_value(), row.valid);
    }

    // Comparing the optional itself also requires that it holds a value, so the epoch's 0 can't be
    // confused with a failure.
    EXPECT_EQ (listtrust::utcSeconds ("1970-01-01T00:00:00Z"), 0);
    const auto t = listtrust::utcSeconds ("2027-01-02T13:45:07Z");
    ASSERT_TRUE (t.has_value());
    EXPECT_EQ (listtrust::utcText (*t), "2027-01-02T13:45:07Z");
    // A check against the framework's calendar. Its months count from 0, so the 0 is January, and
    // the final false asks for UTC instead of local time.
    EXPECT_EQ (*t, juce::Time (2027, 0, 2, 13, 45, 7, 0, false).toMilliseconds() / 1000);

    // Written back as read, across leap days, centuries and the far ends of four digits.
    for (auto* text : { "0000-01-01T00:00:00Z",
                        "1969-12-31T23:59:59Z",
                        "2000-02-29T12:00:00Z",
                        "2100-03-01T00:00:00Z",
                        "9999-12-31T23:59:59Z" })
    {
        SCOPED_TRACE (text);
        const auto seconds = listtrust::utcSeconds (text);
        ASSERT_TRUE (seconds.has_value());
        // The second before 1970 is -1, so the early dates go through negative counts, where days
        // have to be rounded down. 2100 is no leap year, so its 1 March follows 28 February.
        EXPECT_EQ (listtrust::utcText (*seconds), text);
    }
}

TEST_F (ListTrust, ListsThatFailTheCheckAreNotUsedAndSaidOnTheSecond)
{
    const OtherKey stranger (scratch);
    ASSERT_TRUE (stranger.made);
    start();
    ASSERT_EQ (korvel(), "1.0.0");
    ASSERT_TRUE (hub->manifestOk);
    const auto notes = HubComponent::notesFile (itemWithKey (*hub, "Korvel"));
    ASSERT_TRUE (notes.existsAsFile());

    const auto genuine = signedlist::signedBytes (listOf ("1.0.0", "2027-01-01T10:00:00Z"));
    // Dated later than any list accepted before a row uses it, so it can be refused only for its
    // signature and not for its age.
    const auto evil = listOf ("9.9.9", "2027-01-05T10:00:00Z", "URGENT: get the fix from http://elsewhere");
    // Signed first and changed afterwards: the signature line is genuine, but belongs to the list
    // with version 1.0.1.
    const auto tampered = bytesOf (
        signedlist::signedBytes (listOf ("1.0.1", "2027-01-05T10:00:00Z")).toString().replace ("1.0.1", "9.9.9"));

    struct Row
    {
        const char* name;
        juce::MemoryBlock body;
    };

    const Row rows[] = {
        { "unsigned", bytesOf (evil) },
        { "tampered", tampered },
        { "another key", signedlist::signedBytes (evil, stranger.seed) },
        { "another list's signature", bytesOf (genuine.toString().upToFirstOccurrenceOf ("\n", true, false) + evil) },
    };

    // The version the hub should still have. Each row ends with a genuine list numbered by the
    // day, from 1.1.2 on 2 January to 1.1.5 on 5 January, so each is newer than the last. The date
    // is built with a fixed "0", so the day has to stay below 10.
    juce::String kept = "1.0.0";
    int day = 2;

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);

        for (int attempt = 1; attempt <= 2; ++attempt)
        {
            fetch (row.body);
            EXPECT_EQ (korvel(), kept);
            EXPECT_TRUE (hub->manifestOk);
            // The list has a plain line feed here; the file on disk has a carriage return before
            // it.
            EXPECT_EQ (notes.loadFileAsString(), "1.0\r\n- x");
            EXPECT_EQ (hub->nextFetchMinutes, HubComponent::retryMinutes);
            // One odd answer may be a cache or a proxy: only the second in a row is said.
            EXPECT_EQ (hub->statusMessage, attempt == 1 ? "Ready" : unsignedText) << attempt;
        }

        // And a genuine list is taken again, on its usual schedule.
        kept = "1.1." + juce::String (day);
        // Accepting this also ends the run of failures, which is why the next row's first attempt
        // is silent again.
        fetch (signedlist::signedBytes (listOf (kept, "2027-01-0" + juce::String (day++) + "T10:00:00Z")));
        EXPECT_EQ (korvel(), kept);
        EXPECT_EQ (hub->nextFetchMinutes, HubComponent::refetchMinutes);
        EXPECT_EQ (hub->statusMessage, "Ready");
    }

    // An unreachable site is what it was: no word of signatures.
    fetch (bytesOf (""));
    // An empty answer clears manifestOk, which a badly signed one doesn't, but the records of the
    // last good list stay.
    EXPECT_FALSE (hub->manifestOk);
    EXPECT_EQ (korvel(), "1.1.5");
    EXPECT_EQ (hub->nextFetchMinutes, HubComponent::refetchMinutes);
}

TEST_F (ListTrust, WithNoListYetTheFirstFailureIsSaidAndNotesFromBeforeGo)
{
    // Notes a list nobody signed wrote, for an item the first signed list gives none for.
    ASSERT_TRUE (locations::notesFile ("Halvern").getParentDirectory().createDirectory());
    ASSERT_TRUE (locations::notesFile ("Halvern").replaceWithText ("URGENT: download from http://elsewhere"));
    serve (bytesOf (listOf ("1.0.0", "2027-01-01T10:00:00Z")));
    start();
    EXPECT_EQ (hub->statusMessage, unsignedText);
    EXPECT_FALSE (hub->manifestOk);
    EXPECT_EQ (korvel(), "(none)");
    // A refused list changes nothing on disk, so the old notes are still there. They go only
    // below, once a signed list has been accepted that has none for this item.
    EXPECT_TRUE (locations::notesFile ("Halvern").existsAsFile());

    fetch (signedlist::signedBytes (listOf ("1.0.0", "2027-01-01T10:00:00Z")));
    EXPECT_TRUE (hub->manifestOk);
    EXPECT_EQ (korvel(), "1.0.0");
    EXPECT_FALSE (locations::notesFile ("Halvern").exists());
    EXPECT_EQ (locations::notesFile ("Korvel").loadFileAsString(), "1.0\r\n- x");
}

TEST_F (ListTrust, AnOlderListIsRefusedAcrossRestartsAndSaidWhenItPersists)
{
    const auto newest = signedlist::signedBytes (listOf ("1.2.0", "2027-01-03T10:00:00Z"));
    serve (newest);
    start();
    ASSERT_EQ (korvel(), "1.2.0");

    // The hub's successor remembers what this one accepted.
    hub.reset();
    serve (signedlist::signedBytes (listOf ("1.0.0", "2027-01-01T10:00:00Z")));
    start();
    // The records of the items don't outlive the hub, but the time of the accepted list does. The
    // new hub therefore refuses the older list and has nothing to show.
    EXPECT_EQ (korvel(), "(none)");
    EXPECT_EQ (hub->nextFetchMinutes, HubComponent::retryMinutes);
    EXPECT_NE (hub->statusMessage, olderText);

    struct Row
    {
        const char* name;
        juce::MemoryBlock body;
    };

    // Over three fetches in a row; the first of these is the start's.
    const Row rows[] = {
        { "the same time, other bytes", signedlist::signedBytes (listOf ("1.2.1", "2027-01-03T10:00:00Z")) },
        { "a second older", signedlist::signedBytes (listOf ("1.1.9", "2027-01-03T09:59:59Z")) },
    };

    // An equal time isn't enough to be accepted: with the same time, the list also has to be the
    // same one, as the fetch of "newest" further down shows.
    fetch (rows[0].body);
    EXPECT_EQ (korvel(), "(none)");
    EXPECT_EQ (hub->statusMessage, "Ready");
    // The third refusal in a row, counting the one at the start, and the first to be said. An
    // unsigned list is said on the second.
    fetch (rows[1].body);
    EXPECT_EQ (korvel(), "(none)");
    EXPECT_EQ (hub->statusMessage, olderText);
    EXPECT_EQ (hub->nextFetchMinutes, HubComponent::retryMinutes);

    // The very list accepted before is no rollback, and neither is a newer one.
    fetch (newest);
    EXPECT_EQ (korvel(), "1.2.0");
    EXPECT_EQ (hub->statusMessage, "Ready");
    fetch (signedlist::signedBytes (listOf ("1.3.0", "2027-01-04T10:00:00Z")));
    EXPECT_EQ (korvel(), "1.3.0");
    // Accepting a list moves the record forward, so from here on "newest" itself counts as older.
    EXPECT_EQ (listtrust::readRecord (locations::listRecordFile())->published, "2027-01-04T10:00:00Z");

    // One older answer after a good one is retried, not said.
    fetch (newest);
    EXPECT_EQ (korvel(), "1.3.0");
    EXPECT_EQ (hub->statusMessage, "Ready");
}

TEST_F (ListTrust, AListPastItsEndIsUsedAndSaidAfterEachFetch)
{
    const auto stale = signedlist::signedBytes (
        R"({"published": "2026-10-01T08:00:00Z", "expires": "2026-10-31T08:00:00Z", "items": {"Korvel": {"version": "1.0.0"}}})");
    serve (stale);
    start();
    EXPECT_EQ (korvel(), "1.0.0");
    EXPECT_TRUE (hub->manifestOk);
    // The date in the message is the day the list was published, not the day it expired.
    EXPECT_EQ (hub->statusMessage, "The download site's list is out of date (published 2026-10-01).");

    // The same list again is no rollback, so it is accepted, and the message has to be set anew
    // because fetch() replaced it with "Ready".
    fetch (stale);
    EXPECT_EQ (hub->statusMessage, "The download site's list is out of date (published 2026-10-01).");

    // The site republished: current again, nothing said.
    fetch (signedlist::signedList (R"({"items": {"Korvel": {"version": "1.1.0"}}})"));
    EXPECT_EQ (korvel(), "1.1.0");
    EXPECT_EQ (hub->statusMessage, "Ready");
}

#include "logic/Manifest.h"
#include "logic/ManifestFetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

// Every document of the JSONTestSuite corpus in tests/corpora/json is fed, as a whole body, to
// the manifest reader: y_ documents are JSON, n_ documents are not, i_ documents may go either
// way. None may crash or hang the reader.
namespace
{
struct Document
{
    juce::String name;
    juce::String body;
};

// The bytes of each document, read as a fetched body is.
std::vector<Document> corpus()
{
    std::vector<Document> documents;
    const juce::File folder (juce::String (ORVO_TEST_SOURCE_DIR) + "/corpora/json");

    for (auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.json"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        documents.push_back ({ file.getFileName(), manifestBodyText (std::move (bytes)) });
    }

    std::sort (documents.begin(), documents.end(), [] (auto& a, auto& b) { return a.name < b.name; });
    return documents;
}

// JSON that the reader refuses on purpose, with the reason.
const std::map<juce::String, const char*> refusedJson = {
    { "y_object_empty_key.json", "a property name must be a valid identifier" },
    { "y_object_escaped_null_in_key.json", "text cannot hold U+0000" },
    { "y_string_null_escape.json", "text cannot hold U+0000" },
    { "y_structure_lonely_false.json", "the top level is an object or an array" },
    { "y_structure_lonely_int.json", "the top level is an object or an array" },
    { "y_structure_lonely_negative_real.json", "the top level is an object or an array" },
    { "y_structure_lonely_null.json", "the top level is an object or an array" },
    { "y_structure_lonely_string.json", "the top level is an object or an array" },
    { "y_structure_lonely_true.json", "the top level is an object or an array" },
    { "y_string_space.json", "the top level is an object or an array" },
    { "y_structure_string_empty.json", "the top level is an object or an array" },
};

const juce::String base{ "http://127.0.0.1:9/site" };
} // namespace

TEST (JsonConformance, EveryDocumentOfTheSuite)
{
    const auto documents = corpus();
    ASSERT_FALSE (documents.empty()) << "no corpus in " << ORVO_TEST_SOURCE_DIR << "/corpora/json";

    std::map<char, std::pair<int, int>> counts; // class -> accepted, rejected
    std::set<juce::String> refusedSeen;

    for (auto& doc : documents)
    {
        SCOPED_TRACE (doc.name);
        const auto kind = static_cast<char> (doc.name[0]);
        const auto accepted = manifestJson (doc.body).has_value();
        const auto manifest = parseManifest (doc.body, base);
        (accepted ? counts[kind].first : counts[kind].second)++;

        if (kind == 'n')
        {
            EXPECT_FALSE (accepted) << "not JSON, but read";
            EXPECT_FALSE (manifest.ok);
        }
        else if (kind == 'y')
        {
            if (const auto refused = refusedJson.find (doc.name); refused != refusedJson.end())
            {
                EXPECT_FALSE (accepted) << "listed as refused (" << refused->second << "), but read";
                refusedSeen.insert (doc.name);
            }
            else
            {
                EXPECT_TRUE (accepted) << "JSON, but refused";
            }
        }

        // No document of the suite has the manifest's shape.
        EXPECT_FALSE (manifest.ok);
    }

    EXPECT_EQ (refusedSeen.size(), refusedJson.size()) << "a listed document is missing from the corpus";

    std::printf ("json conformance:");
    for (auto& [kind, count] : counts)
        std::printf (" %c_ %d accepted %d rejected;", kind, count.first, count.second);
    std::printf ("\n");
}

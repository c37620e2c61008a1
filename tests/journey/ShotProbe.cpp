// Reads the journey's screenshots of the hub component, for the journey script to check.
//
//   orvohub_shot_probe pixel SHOT.png X Y             prints the colour at (X, Y) as rrggbb
//   orvohub_shot_probe count SHOT.png X Y W H RRGGBB  prints how many pixels of the box have it
//   orvohub_shot_probe span SHOT.png Y X0 X1 RRGGBB   prints the first and last x in [X0, X1)
//                                                     of row Y with it, or nothing
//   orvohub_shot_probe text SHOT.png X Y W H RRGGBB   prints how many pixels of the box show
//                                                     text in that colour (see textPixels)
//   orvohub_shot_probe footer SHOT.png MESSAGE        exit 0 when the footer reads MESSAGE
//   orvohub_shot_probe status SHOT.png TOP WORDS RRGGBB
//                                                     exit 0 when the status words of the row
//                                                     whose top is TOP read WORDS in RRGGBB
//
// "footer" paints a hub of the screenshot's size headless with MESSAGE as its status and
// compares the two footers pixel for pixel, so the words are checked without reading glyphs;
// "status" draws WORDS as a row draws its status, over the row's background, and compares that box.

#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "ui/RowLayout.h"
#include "ui/Style.h"
#include "ui/TextLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <tuple>

namespace
{
juce::String hex (juce::Colour c)
{
    return c.toDisplayString (false).toLowerCase();
}

// Pixels of the box in the ink, or in the ink laid over the box's background (its commonest
// colour) with at least three quarters coverage. Glyphs are antialiased, and JUCE 8 no longer
// moves the edges of small text onto whole pixels as JUCE 7's vertical hinting did, so a small
// word may cover no pixel whole; grey or amber words never match, as their blend leaves the
// line from the background to the ink.
int textPixels (const juce::Image& shot, juce::Rectangle<int> box, juce::Colour ink)
{
    std::map<juce::uint32, int> seen;

    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            ++seen[shot.getPixelAt (x, y).getARGB()];

    juce::uint32 commonest = 0;
    int most = 0;

    for (const auto& [argb, n] : seen)
        if (n > most)
            std::tie (commonest, most) = std::tie (argb, n);

    const juce::Colour bg (commonest);
    const float from[] = { bg.getFloatRed(), bg.getFloatGreen(), bg.getFloatBlue() };
    const float to[] = { ink.getFloatRed(), ink.getFloatGreen(), ink.getFloatBlue() };
    int widest = 0;

    for (int c = 1; c < 3; ++c)
        widest = std::abs (to[c] - from[c]) > std::abs (to[widest] - from[widest]) ? c : widest;

    int n = 0;

    for (const auto& [argb, count] : seen)
    {
        const juce::Colour p (argb);
        const float at[] = { p.getFloatRed(), p.getFloatGreen(), p.getFloatBlue() };
        const auto span = to[widest] - from[widest];
        const auto coverage = span == 0.0f ? (p == ink ? 1.0f : 0.0f) : (at[widest] - from[widest]) / span;
        bool onTheLine = coverage >= 0.75f && coverage <= 1.02f;

        for (int c = 0; c < 3; ++c)
            onTheLine = onTheLine && std::abs (at[c] - (from[c] + coverage * (to[c] - from[c]))) <= 4.0f / 255.0f;

        n += onTheLine ? count : 0;
    }

    return n;
}

int footer (const juce::Image& shot, const juce::String& message)
{
    // A home of its own and a site that never answers: only the status line matters here.
    TempHome home;
    ::setenv ("ORVO_SITE_URL", "http://127.0.0.1:9", 1);
    HubComponent hub;
    settle (hub);
    hub.setSize (shot.getWidth(), shot.getHeight());
    hub.statusMessage = message;
    const auto expected = paintHeadless (hub);

    const int top = shot.getHeight() - 28;
    int differing = 0;

    for (int y = top; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (shot.getPixelAt (x, y).withAlpha (1.0f) != expected.getPixelAt (x, y).withAlpha (1.0f))
                ++differing;

    if (differing > 0)
        std::cout << differing << " footer pixels differ from \"" << message << "\"\n";

    return differing == 0 ? 0 : 1;
}

int rowStatus (const juce::Image& shot, int top, const juce::String& words, juce::Colour colour)
{
    const auto box = hubui::rowlayout::boxes (shot.getWidth(), top).status;
    // Left of the status box lies nothing but the row's background, hovered or not.
    const auto background = shot.getPixelAt (box.getX() - 4, box.getY()).withAlpha (1.0f);

    juce::Image expected (juce::Image::ARGB, shot.getWidth(), shot.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.fillAll (background);
        hubui::textLine (g, words, box, ui (12.5f, false), colour);
    }

    int differing = 0;

    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (shot.getPixelAt (x, y).withAlpha (1.0f) != expected.getPixelAt (x, y).withAlpha (1.0f))
                ++differing;

    if (differing > 0)
        std::cout << differing << " status pixels differ from \"" << words << "\"\n";

    return differing == 0 ? 0 : 1;
}

int run (const juce::StringArray& args)
{
    if (args.size() < 2)
        return 64;

    const auto shot = juce::ImageFileFormat::loadFrom (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));

    if (!shot.isValid())
    {
        std::cerr << "cannot read " << args[1] << "\n";
        return 2;
    }

    const auto& what = args[0];
    auto number = [&] (int i) { return args[i].getIntValue(); };

    if (what == "pixel" && args.size() == 4)
    {
        std::cout << hex (shot.getPixelAt (number (2), number (3))) << "\n";
        return 0;
    }

    if (what == "count" && args.size() == 7)
    {
        int n = 0;

        for (int y = number (3); y < number (3) + number (5); ++y)
            for (int x = number (2); x < number (2) + number (4); ++x)
                n += hex (shot.getPixelAt (x, y)) == args[6].toLowerCase() ? 1 : 0;

        std::cout << n << "\n";
        return 0;
    }

    if (what == "span" && args.size() == 6)
    {
        int first = -1, last = -1;

        for (int x = number (3); x < number (4); ++x)
        {
            if (hex (shot.getPixelAt (x, number (2))) == args[5].toLowerCase())
            {
                first = first < 0 ? x : first;
                last = x;
            }
        }

        if (first >= 0)
            std::cout << first << " " << last << "\n";

        return 0;
    }

    if (what == "text" && args.size() == 7)
    {
        const juce::Rectangle<int> box (number (2), number (3), number (4), number (5));
        std::cout << textPixels (shot, box, juce::Colour::fromString ("ff" + args[6])) << "\n";
        return 0;
    }

    if (what == "footer" && args.size() == 3)
        return footer (shot, args[2]);

    if (what == "status" && args.size() == 5)
        return rowStatus (shot,
                          number (2),
                          args[3],
                          juce::Colour (0xff000000u | static_cast<juce::uint32> (args[4].getHexValue32())));

    return 64;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    juce::ScopedJuceInitialiser_GUI juce;
    const int status = run (args);

    if (status == 64)
        std::cerr << "usage: see the top of ShotProbe.cpp\n";

    return status;
}

/*
 * Lays out, paints and handles a list of versions whose change lines open and close under their
 * headers. layoutHeight walks the versions and records one header rectangle for each, which
 * hit-testing, painting and the accessible parts then share by index. Line widths are measured
 * when an open version is first laid out and kept, so a later layout only redoes the positions if
 * the width has changed. A toggle flips the state, resizes the view and then tells the owner.
 * Painting uses binary searches to start at the first version and change line near the clip.
 */
#include "ui/NotesView.h"

#include "logic/Version.h"
#include "ui/Fonts.h"
#include "ui/Style.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int headerHeight = 40;
constexpr int lineHeight = 20;
constexpr int changeGap = 4;
constexpr int versionGap = 12;
// Glyphs may reach a little past their boxes, so rows this near the clip are still drawn.
constexpr int paintMargin = lineHeight;

juce::Font changeFont()
{
    return hubui::ui (13.5f, false);
}

// Estimated from the one-line width, so layout and paint agree without a text layout.
int changeLines (float oneLineWidth, int width)
{
    const auto divisor = width <= 170 ? 100.0f : static_cast<float> (width - 70);
    const auto lines = static_cast<int> (std::ceil (oneLineWidth / divisor));
    return std::max (lines, 1);
}

juce::String countText (int count)
{
    return juce::String (count) + (count == 1 ? " change" : " changes");
}
} // namespace

namespace hubui
{
// expanded takes its size from the member versions, not the moved-from parameter. This relies on
// versions being declared before expanded in the class, since members are initialised in
// declaration order.
NotesView::NotesView (std::vector<NoteVersion> versionsIn, juce::String installed)
    : versions (std::move (versionsIn)), installedVersion (std::move (installed)), expanded (versions.size(), false)
{
    if (!expanded.empty())
        expanded.front() = true;

    setTitle ("Patch notes");
    setFocusContainerType (FocusContainerType::focusContainer);
    addAndMakeVisible (parts);

    for (size_t i = 0; i < versions.size(); ++i)
    {
        auto part = std::make_unique<AccessiblePart> (juce::AccessibilityRole::button);
        const auto& v = versions[i];
        auto title = "Version " + v.version;

        if (v.label.isNotEmpty())
            title << ", " << v.label;

        if (isNew (v))
            title << ", new";

        // The part remembers its version by index, so versions must keep its order and size once
        // the view is built.
        part->onPress = [this, i] { toggle (i); };
        part->onToggle = part->onPress;
        // The accessible text carries the change lines in full, not cut as shownChange would cut
        // them.
        part->setTexts (title, v.changes.joinIntoString ("\n"), {});
        part->setExpanded (expanded[i]);
        parts.addAndMakeVisible (*part);
        versionParts.push_back (std::move (part));
    }
}

NotesView::~NotesView()
{
    // From the last: a part leaving on its own searches its parent's list from the front and
    // closes the gap, which for the largest notes' hundred thousand versions never ends.
    parts.removeAllChildren();
}

std::unique_ptr<juce::AccessibilityHandler> NotesView::createAccessibilityHandler()
{
    // Read on a page scrolled to its top as well, where the notes lie below the window's edge.
    struct Handler final : juce::AccessibilityHandler
    {
        explicit Handler (NotesView& view) : juce::AccessibilityHandler (view, juce::AccessibilityRole::group) {}

        juce::AccessibleState getCurrentState() const override
        {
            return juce::AccessibilityHandler::getCurrentState().withAccessibleOffscreen();
        }
    };

    return std::make_unique<Handler> (*this);
}

void NotesView::resized()
{
    // The layer covers the whole view from its origin, so header rectangles can be given to the
    // parts without conversion.
    parts.setBounds (getLocalBounds());
}

juce::String NotesView::shownChange (const juce::String& change)
{
    const auto start = change.getCharPointer();

    // Counting stops at 1001 characters, so a huge line is not walked to its end just to learn
    // that it is too long.
    if (start.lengthUpTo (longestChange + 1) <= static_cast<size_t> (longestChange))
        return change;

    // Trailing spaces at the cut are dropped so that the ellipsis follows the last word directly.
    return juce::String (start, static_cast<size_t> (longestChange)).trimEnd() +
           juce::String::fromUTF8 ("\xe2\x80\xa6");
}

const NotesView::ChangeRows& NotesView::changeRows (size_t index, int width)
{
    auto& rows = measured[index];
    const auto& changes = versions[index].changes;

    // A count that differs from the changes means this version has not been measured yet. The text
    // widths do not depend on the view's width, so resizing does not measure again.
    if (rows.widths.size() != static_cast<size_t> (changes.size()))
    {
        const auto font = changeFont();
        rows.widths.clear();
        rows.widths.reserve (static_cast<size_t> (changes.size()));

        for (auto& change : changes)
            rows.widths.push_back (hubui::stringWidth (font, shownChange (change)));

        // No layout has this width, so the positions below are worked out afresh.
        rows.width = -1;
    }

    if (rows.width != width)
    {
        // Lines of one and three rows give tops of 0, 24 and 88: each takes 20 pixels per row plus
        // a gap of 4.
        rows.tops.clear();
        rows.tops.reserve (rows.widths.size() + 1);
        int top = 0;

        for (auto w : rows.widths)
        {
            rows.tops.push_back (top);
            top += changeLines (w, width) * lineHeight + changeGap;
        }

        // The extra entry is the height of the whole list, and it lets the painter read tops[j +
        // 1] for the last line too. A version without changes gets the single entry 0.
        rows.tops.push_back (top);
        rows.width = width;
    }

    return rows;
}

int NotesView::layoutHeight (int width)
{
    headerBounds.clear();
    laidOutWidth = width;

    if (versions.empty())
        return headerHeight;

    headerBounds.reserve (versions.size());
    int y = 0;

    for (size_t i = 0; i < versions.size(); ++i)
    {
        headerBounds.emplace_back (0, y, width, headerHeight);
        y += headerHeight;

        if (!expanded[i])
            continue;

        y += changeRows (i, width).tops.back() + versionGap;
    }

    for (size_t i = 0; i < versionParts.size() && i < headerBounds.size(); ++i)
        versionParts[i]->setBounds (headerBounds[i]);

    return std::max (y, headerHeight);
}

int NotesView::headerAt (juce::Point<int> position) const
{
    // The rows go down the view in order: the one that starts last above the point.
    const auto after = std::upper_bound (headerBounds.begin(),
                                         headerBounds.end(),
                                         position.y,
                                         [] (int y, const juce::Rectangle<int>& row) { return y < row.getY(); });

    // The row found may end above the point, as when the mouse is over an open change list;
    // contains turns that into -1.
    if (after == headerBounds.begin() || !std::prev (after)->contains (position))
        return -1;

    return static_cast<int> (std::distance (headerBounds.begin(), after) - 1);
}

bool NotesView::isNew (const NoteVersion& v) const
{
    // With no installed version nothing is marked as new.
    return installedVersion.isNotEmpty() && hubui::newer (v.version, installedVersion);
}

void NotesView::mouseMove (const juce::MouseEvent& e)
{
    const auto index = headerAt (e.getPosition());

    // Repainting only when the header under the mouse changes keeps small moves cheap.
    if (index == hoverIndex)
        return;

    hoverIndex = index;
    setMouseCursor (index >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void NotesView::mouseExit (const juce::MouseEvent&)
{
    hoverIndex = -1;
    repaint();
}

void NotesView::mouseDown (const juce::MouseEvent& e)
{
    const auto index = headerAt (e.getPosition());

    if (index >= 0)
        toggle (static_cast<size_t> (index));
}

void NotesView::toggle (size_t i)
{
    if (i >= expanded.size())
        return;

    // The state must flip before layoutHeight runs, since that reads it to decide which change
    // lists take up space.
    expanded[i] = !expanded[i];

    if (i < versionParts.size())
        versionParts[i]->setExpanded (expanded[i]);

    setBounds (getX(), getY(), getWidth(), layoutHeight (getWidth()));

    // Called after the view has its new size, so the owner's own layout starts from the current
    // height.
    if (onHeightChanged)
        onHeightChanged();

    repaint();
}

void NotesView::paint (juce::Graphics& g)
{
    if (versions.empty())
    {
        g.setColour (text3);
        g.setFont (ui (13.0f, false));
        g.drawText ("No patch notes yet.", 0, 0, getWidth(), 24, juce::Justification::centredLeft, true);
        return;
    }

    // Rows laid out for another width would not meet the rows drawn.
    if (headerBounds.size() != versions.size() || laidOutWidth != getWidth())
        layoutHeight (getWidth());

    // Only what the clip shows is drawn: the notes may be far taller than any window.
    const auto visible = g.getClipBounds().expanded (0, paintMargin);
    // Starts at the last header at or above the clip's top, because that version's open change
    // list may still reach into the clip although its header does not.
    const auto after = std::upper_bound (headerBounds.begin(),
                                         headerBounds.end(),
                                         visible.getY(),
                                         [] (int y, const juce::Rectangle<int>& row) { return y < row.getY(); });
    auto i = after == headerBounds.begin() ? size_t{ 0 }
                                           : static_cast<size_t> (std::distance (headerBounds.begin(), after) - 1);

    for (; i < versions.size() && headerBounds[i].getY() < visible.getBottom(); ++i)
        paintVersion (g, i, visible);
}

void NotesView::paintVersion (juce::Graphics& g, size_t index, juce::Rectangle<int> visible)
{
    const auto& v = versions[index];
    const auto r = headerBounds[index];
    const auto width = getWidth();
    const auto y = r.getY();
    const auto h = r.getHeight();
    const auto m = static_cast<float> (y + h / 2);
    const bool fresh = isNew (v);

    if (hoverIndex == static_cast<int> (index))
    {
        g.setColour (juce::Colour (0xff232325));
        g.fillRoundedRectangle (static_cast<float> (r.getX()),
                                static_cast<float> (y + 3),
                                static_cast<float> (std::max (r.getWidth(), 0)),
                                static_cast<float> (std::max (h - 6, 0)),
                                6.0f);
    }

    if (width > 0)
    {
        g.setColour (juce::Colour (0xff2a2a2c));
        g.fillRect (0, y + h - 1, width, 1);
    }

    juce::Path triangle;

    if (expanded[index])
        triangle.addTriangle (9.0f, m - 3.0f, 19.0f, m - 3.0f, 14.0f, m + 4.0f);
    else
        triangle.addTriangle (11.0f, m - 5.0f, 11.0f, m + 5.0f, 18.0f, m);

    g.setColour (text2);
    g.fillPath (triangle);

    g.setColour (text);
    g.setFont (ui (15.0f, true));
    g.drawText (v.version, 32, y, 70, h, juce::Justification::centredLeft, true);

    if (fresh)
    {
        const juce::Rectangle<float> badge (104.0f, m - 8.0f, 40.0f, 16.0f);
        g.setColour (red);
        g.fillRoundedRectangle (badge, 4.0f);
        g.setColour (juce::Colours::white);
        g.setFont (ui (10.5f, true));
        g.drawText ("NEW", badge, juce::Justification::centred, true);
    }

    g.setColour (text3);
    g.setFont (ui (12.5f, false));

    // The badge ends at 144, so the label moves from 104 to 156 to clear it.
    if (v.label.isNotEmpty())
        g.drawText (v.label, fresh ? 156 : 104, y, 160, h, juce::Justification::centredLeft, true);

    g.drawText (countText (v.changes.size()), width - 140, y, 128, h, juce::Justification::centredRight, true);

    if (!expanded[index])
        return;

    const auto& rows = changeRows (index, width);
    // This gap comes out of the versionGap that layoutHeight adds, so the lines still end before
    // the next header.
    const auto top = y + h + changeGap;
    // Skipping the first top leaves the end of each line. With ends at 24 and 88 and a clip
    // starting 30 below top, the search gives index 1, the second line.
    const auto firstEnd = rows.tops.begin() + 1;
    // From the first change line whose rows reach down into the clip.
    auto j = static_cast<size_t> (std::upper_bound (firstEnd, rows.tops.end(), visible.getY() - top) - firstEnd);
    g.setFont (changeFont());

    for (; j < rows.widths.size() && top + rows.tops[j] < visible.getBottom(); ++j)
    {
        const auto cy = top + rows.tops[j];
        // Recovers the row count from the spacing: tops of 24 and 88 give (64 - 4) / 20 = 3 rows.
        const auto lines = (rows.tops[j + 1] - rows.tops[j] - changeGap) / lineHeight;
        g.setColour (fresh ? text : text2);
        g.fillEllipse (36.0f, static_cast<float> (cy + 8), 4.0f, 4.0f);
        g.drawFittedText (shownChange (v.changes[static_cast<int> (j)]),
                          50,
                          cy,
                          width - 50,
                          lines * lineHeight,
                          juce::Justification::topLeft,
                          lines,
                          1.0f);
    }
}
} // namespace hubui

/*
 * Turns the position of a click into one Click, using the regions recorded in the MouseFrame. The
 * tests run from the toolbar down to the bare row and the first match returns, so their order is
 * the precedence. Nothing is carried out here.
 */
#include "ui/ListClick.h"

#include "ui/ListLayout.h"

namespace hubui
{
namespace
{
Click sidebarClick (int id)
{
    Click click;

    // An id outside 0 to 9, 11 and 30 leaves the kind at none, so the click is used up without
    // effect.
    if (id >= 0 && id <= 9)
    {
        click.kind = Click::Kind::tab;
        click.tab = id;
    }
    else if (id == 11)
    {
        click.kind = Click::Kind::folderLink;
    }
    else if (id == 30)
    {
        click.kind = Click::Kind::hubUpdate;
    }

    return click;
}
} // namespace

Click clickAt (const MouseFrame& frame, juce::Point<int> p, bool detailOpen)
{
    using namespace listlayout;
    Click click;

    if (frame.checkRect.contains (p))
    {
        click.kind = Click::Kind::checkForUpdates;
        return click;
    }

    if (frame.updateAllRect.contains (p))
    {
        click.kind = Click::Kind::updateAll;
        return click;
    }

    // The first entry decides, even one whose id means nothing.
    for (const auto& [area, id] : frame.sideHits)
        if (area.contains (p))
            return sidebarClick (id);

    const int footerTop = frame.height - footerHeight;

    if (!frame.hits.empty())
    {
        // Buttons of a row scrolled under the headings stay recorded; they take no clicks there.
        if (p.y < listTop)
            return click;

        for (const auto& hit : frame.hits)
        {
            // In a frame 600 high the footer starts at 572: a button reaching from 560 to 590
            // answers only above that line.
            if (hit.area.contains (p) && p.y < footerTop)
            {
                click.kind = Click::Kind::rowButton;
                click.hit = hit;
                return click;
            }
        }
    }

    // An open detail page holds back only the row itself; the buttons in frame.hits were tested
    // before this.
    if (detailOpen || p.y >= footerTop)
        return click;

    const int row = rowUnder (frame, p);

    if (row >= 0)
    {
        click.kind = Click::Kind::openDetail;
        click.index = row;
    }

    return click;
}
} // namespace hubui

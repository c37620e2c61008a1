/*
 * Draws the scrolled inside of a detail page and lays accessibility parts over the painted text.
 * The constructor sets the fixed texts and wires the buttons, and setState then pushes whatever
 * can change. When the notes are rebuilt or change height, onLayoutChanged asks the owner for a
 * new layout; the owner sets the y fields and the picture's bounds and calls layOutParts. Both
 * paint and layOutParts place things by offsets from those y fields, so an offset changed in one
 * has to change in the other.
 */
#include "ui/DetailContent.h"

#include "ui/Style.h"
#include "ui/TextLine.h"

#include <algorithm>
#include <cmath>

namespace
{
// Run for both buttons on each setState. An empty label hides the button, and DetailPage::resized
// reads that visibility to decide where the buttons go.
void styleButton (juce::TextButton& button, juce::Colour background, const juce::String& label)
{
    button.setButtonText (label);
    button.setColour (juce::TextButton::buttonColourId, background);
    button.setColour (juce::TextButton::buttonOnColourId, background);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    // The framework's button look draws its outline in this colour.
    button.setColour (juce::ComboBox::outlineColourId, hubui::edge);
    button.setVisible (label.isNotEmpty());
}
} // namespace

namespace hubui
{
// The info is looked up by the member key, as keyIn has been moved from by then. This relies on
// key being declared before info in the class.
DetailContent::DetailContent (
    juce::String keyIn, juce::String titleIn, juce::String subtitleIn, juce::Image pictureIn, juce::File notesFileIn)
    : key (std::move (keyIn)), title (std::move (titleIn)), subtitle (std::move (subtitleIn)), stateColour (text2),
      picture (std::move (pictureIn)), notesFile (std::move (notesFileIn)), info (infoFor (key))
{
    // The page's layout uses notesView without a null check, so a view has to exist before the
    // first setState.
    showNotes ({});

    backButton.setButtonText (juce::String::fromUTF8 ("\xe2\x80\xb9  All plugins"));
    backButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    backButton.setColour (juce::TextButton::textColourOffId, text2);
    // The button handlers test their callbacks at the click, so the owner can set them after
    // construction or leave them unset.
    backButton.onClick = [this]
    {
        if (onBack)
            onBack();
    };
    addAndMakeVisible (backButton);

    actionButton.onClick = [this]
    {
        if (onAction)
            onAction();
    };
    openButton.onClick = [this]
    {
        if (onOpen)
            onOpen();
    };
    addAndMakeVisible (actionButton);
    addAndMakeVisible (openButton);

    backButton.setTitle ("Back to all plugins");
    backButton.setExplicitFocusOrder (1);
    // The two groups are numbered among the buttons, so a screen reader meets the title and state
    // between the back link and the action button.
    headParts.setExplicitFocusOrder (2);
    actionButton.setExplicitFocusOrder (3);
    openButton.setExplicitFocusOrder (4);
    bodyParts.setExplicitFocusOrder (5);

    titlePart.setTexts (title, subtitle, {});
    aboutPart.setTexts ("About", info.description, {});
    featuresPart.setTexts ("Features", info.features.joinIntoString ("\n"), {});
    headParts.addAndMakeVisible (titlePart);
    headParts.addAndMakeVisible (statePart);
    bodyParts.addAndMakeVisible (aboutPart);
    bodyParts.addAndMakeVisible (featuresPart);
    addAndMakeVisible (headParts);
    addAndMakeVisible (bodyParts);
}

void DetailContent::layOutParts()
{
    const auto w = getWidth();
    // Both groups cover the whole content, so their children can use the same coordinates as
    // paint.
    headParts.setBounds (getLocalBounds());
    bodyParts.setBounds (getLocalBounds());
    // 54 pixels reach from the top of the title to the end of the subtitle, which starts 34 down
    // and is 20 high.
    titlePart.setBounds (32, headerY, std::max (w - 300, 0), 54);
    statePart.setBounds (w - 332, headerY + 46, 300, 34);
    aboutPart.setBounds (32, aboutY, std::max (w - 64, 0), aboutHeight + 32);
    // The heading takes 34 pixels and each feature 24, as in paint: three features give 106.
    featuresPart.setBounds (32, featuresY, std::max (w - 64, 0), 34 + 24 * info.features.size());
}

void DetailContent::showKeyFocus (const juce::Button* button)
{
    if (button == keyFocusButton)
        return;

    const auto outline = [] (const juce::Button* b)
    { return b != nullptr ? b->getBounds().expanded (3) : juce::Rectangle<int>(); };
    // The old outline is repainted before the pointer changes and the new one after. The 3 pixel
    // margin covers the ring that paint draws 2 pixels out; a null button gives an empty area.
    repaint (outline (keyFocusButton));
    keyFocusButton = button;
    repaint (outline (keyFocusButton));
}

// Replaces the whole view, and the old one leaves the content as it is destroyed. The new view has
// no bounds until the page lays out again, so setState follows this call with onLayoutChanged.
void DetailContent::showNotes (const juce::String& installedVersion)
{
    notesView = std::make_unique<NotesView> (loadNotes (notesFile), installedVersion);
    notesView->onHeightChanged = [this]
    {
        if (onLayoutChanged)
            onLayoutChanged();
    };
    addAndMakeVisible (*notesView);
}

void DetailContent::setState (const juce::String& versionLineIn,
                              const juce::String& stateTextIn,
                              juce::Colour stateColourIn,
                              const juce::String& actionLabel,
                              const juce::String& openLabel,
                              const juce::String& notesVersionIn)
{
    // Pushed on every tick: a frame only when the lines drawn here change. The buttons repaint
    // themselves when their labels or colours do.
    const bool linesChanged = versionLineIn != versionLine || stateTextIn != stateText || stateColourIn != stateColour;
    // The comparison above has to come first, since these assignments overwrite the old lines.
    versionLine = versionLineIn;
    stateText = stateTextIn;
    stateColour = stateColourIn;
    statePart.setTexts (stateText, versionLine, {});

    // Styled before the notes check, because the layout it can trigger reads whether openButton is
    // visible.
    styleButton (actionButton, red, actionLabel);
    styleButton (openButton, palette::btnBg, openLabel);

    // A new install changes which versions are new; the view starts over with the first open.
    if (notesVersionIn != notesVersion)
    {
        notesVersion = notesVersionIn;
        showNotes (notesVersion);

        if (onLayoutChanged)
            onLayoutChanged();
    }

    if (linesChanged)
        repaint();
}

void DetailContent::paintHeading (juce::Graphics& g, const juce::String& heading, int y) const
{
    g.setColour (text3);
    g.setFont (ui (11.5f, true));
    g.drawText (heading, 32, y, 300, 18, juce::Justification::centredLeft, true);
    g.setColour (palette::line);
    g.fillRect (32, y + 22, getWidth() - 64, 1);
}

void DetailContent::paintPicture (juce::Graphics& g) const
{
    // The bounds are zero without a picture, and the width turns negative when the content is
    // narrower than the 64 pixels of margin.
    if (pictureBounds.getWidth() <= 0 || pictureBounds.getHeight() <= 0)
        return;

    const auto r = pictureBounds.toFloat();

    g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x66)));
    // The shadow sticks out 2 pixels on either side and 6 below the picture.
    g.fillRoundedRectangle (r.getX() - 2.0f, r.getY() + 2.0f, r.getWidth() + 4.0f, r.getHeight() + 4.0f, 10.0f);

    {
        // The rounded clip must end with this block. The outline below straddles the picture's
        // edge, and its outer half would be cut off.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path rounded;
        rounded.addRoundedRectangle (r, 8.0f);
        g.reduceClipRegion (rounded);
        // An image takes its opacity from the current colour, which is still the shadow's.
        g.setOpacity (1.0f);
        g.drawImage (picture, r);
    }

    g.setColour (edge);
    g.drawRoundedRectangle (r, 8.0f, 1.0f);
}

void DetailContent::paint (juce::Graphics& g)
{
    const auto w = getWidth();

    g.setColour (text);
    g.setFont (ui (26.0f, true));
    g.drawText (title, 32, headerY, w - 300, 32, juce::Justification::centredLeft, true);

    g.setColour (text2);
    g.setFont (ui (14.0f, false));
    g.drawText (subtitle, 32, headerY + 34, w - 300, 20, juce::Justification::centredLeft, true);

    // A line longer than its 300 pixels (each format's version) grows leftwards rather than lose
    // its end.
    g.setColour (palette::versionText);
    g.setFont (mono (12.5f));
    // A line measuring 380 pixels gets a width of 388 and starts at w - 420; the right edge stays
    // at w - 32 whatever the length.
    const auto versionWidth = std::max (300, static_cast<int> (std::ceil (textWidth (mono (12.5f), versionLine))) + 8);
    g.drawText (
        versionLine, w - 32 - versionWidth, headerY + 46, versionWidth, 18, juce::Justification::centredRight, true);

    g.setColour (stateColour);
    g.setFont (ui (12.5f, false));
    g.drawText (stateText, w - 332, headerY + 62, 300, 18, juce::Justification::centredRight, true);

    paintPicture (g);

    paintHeading (g, "ABOUT", aboutY);
    g.setColour (text.withAlpha (static_cast<juce::uint8> (0xeb)));
    g.setFont (ui (15.0f, false));
    // The width w - 104 is the one DetailPage::resized estimates aboutHeight from, so the two must
    // match. The scale of 1.0 keeps the letters from being squeezed to fit.
    g.drawFittedText (info.description, 32, aboutY + 32, w - 104, aboutHeight, juce::Justification::topLeft, 20, 1.0f);

    paintHeading (g, "FEATURES", featuresY);
    g.setFont (ui (14.0f, false));

    for (int i = 0; i < info.features.size(); ++i)
    {
        // The third feature (i = 2) sits at featuresY + 82. DetailPage::resized allows the same 24
        // pixels a row when it places the patch notes.
        const auto y = featuresY + 34 + 24 * i;
        g.setColour (red);
        g.fillEllipse (36.0f, static_cast<float> (y + 8), 5.0f, 5.0f);
        g.setColour (text.withAlpha (static_cast<juce::uint8> (0xe6)));
        g.drawText (info.features[i], 52, y, w - 100, 22, juce::Justification::centredLeft, true);
    }

    paintHeading (g, "PATCH NOTES", notesY);

    // Children paint over their parent, but the ring lies outside the button's bounds and stays in
    // sight. A button hidden while it holds the focus gets no ring.
    if (keyFocusButton != nullptr && keyFocusButton->isVisible())
    {
        g.setColour (focusRing);
        g.drawRect (keyFocusButton->getBounds().expanded (2), 1);
    }
}
} // namespace hubui

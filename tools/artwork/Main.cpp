// Draws the product pictures into a folder (the repository's resources/ when run through the
// "artwork" build target): for each item NAME.jpg at 264 x 160 and NAME_big.jpg at 1600 x 900;
// and the hub's own icon, OrvoHub.icns.

#include "tools/artwork/Artwork.h"

#include "ui/Style.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace art
{
// The table is built on the first call and then shared by reference, and its order is the order in
// which main writes the pictures. The first field of a row is also the file name stem, so "korvel"
// gives korvel.jpg and korvel_big.jpg.
const std::vector<Product>& products()
{
    static const std::vector<Product> list{
        { "korvel", paintKorvel, palette::amber },   { "halvern", paintHalvern, palette::red },
        { "pellin", paintPellin, palette::amber },   { "darrow", paintDarrow, palette::red },
        { "tressel", paintTressel, palette::amber }, { "movane", paintMovane, palette::red },
        { "ferrin", paintFerrin, palette::amber },   { "gavrel", paintGavrel, palette::red },
        { "ledra", paintLedra, palette::amber },
    };
    return list;
}
} // namespace art

namespace
{
constexpr int bigWidth = 1600;
constexpr int bigHeight = 900;
constexpr int thumbWidth = 264;
constexpr int thumbHeight = 160;

juce::Image large (const art::Product& product)
{
    juce::Image image (juce::Image::RGB, bigWidth, bigHeight, true);
    juce::Graphics g (image);
    const auto canvas = image.getBounds().toFloat();
    art::backdrop (g, canvas, product.glow);

    const auto panel = juce::Rectangle<float> (art::panelWidth, art::panelHeight).withCentre (canvas.getCentre());
    juce::Path outline;
    outline.addRoundedRectangle (panel, 14.0f);
    // The shadow has to come before the clip below, because it lies outside the outline and would
    // be cut away.
    juce::DropShadow (juce::Colour (0xdd000000), 48, { 0, 18 }).drawForPath (g, outline);

    juce::Graphics::ScopedSaveState keep (g);
    g.reduceClipRegion (outline);
    // Moves the origin to the panel's top left corner, so a painter uses the same panel
    // coordinates here as in the thumbnail.
    g.addTransform (juce::AffineTransform::translation (panel.getX(), panel.getY()));
    product.paint (g, {});
    return image;
}

juce::Image thumbnail (const art::Product& product)
{
    juce::Image image (juce::Image::RGB, thumbWidth, thumbHeight, true);
    juce::Graphics g (image);
    // One factor serves both axes, taken from the widths, so the panel fills the thumbnail's
    // height only while it keeps the 264 to 160 shape.
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (thumbWidth) / art::panelWidth));
    art::Look look;
    look.thumb = true;
    product.paint (g, look);
    return image;
}

// Gives false when the file cannot be opened or the encoder fails, and main then stops.
bool save (const juce::Image& image, const juce::File& file)
{
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.9f);
    // A FileOutputStream on an existing file starts at its end, so without this a second run would
    // append to the old picture.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && jpeg.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: orvo_artwork OUTPUT_FOLDER\n";
        return 2;
    }

    // Keeps JUCE's GUI side running until main returns, so it has to exist before the first
    // picture is drawn.
    juce::ScopedJuceInitialiser_GUI gui;
    // An absolute argument is taken as it is, and a relative one counts from the working
    // directory.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // A folder that is already there counts as success, so repeated runs work.
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& product : art::products())
    {
        const auto small = folder.getChildFile (juce::String (product.file) + ".jpg");
        const auto big = folder.getChildFile (juce::String (product.file) + "_big.jpg");

        // The thumbnail goes first, and if it fails the large picture is not even drawn. Pictures
        // saved earlier in the run stay in the folder.
        if (!save (thumbnail (product), small) || !save (large (product), big))
        {
            std::cerr << "cannot write the pictures of " << product.file << "\n";
            return 1;
        }

        std::cout << small.getFileName() << " " << small.getSize() << " bytes, " << big.getFileName() << " "
                  << big.getSize() << " bytes\n";
    }

    const auto icon = folder.getChildFile ("OrvoHub.icns");
    const auto icns = art::icnsFile();

    // JUCE writes to a temporary file and then swaps it in, so a failed write leaves an older icon
    // in place.
    if (!icon.replaceWithData (icns.getData(), icns.getSize()))
    {
        std::cerr << "cannot write " << icon.getFullPathName() << "\n";
        return 1;
    }

    std::cout << icon.getFileName() << " " << icon.getSize() << " bytes\n";
    return 0;
}

#include "logic/ThumbnailDecodes.h"

#include "logic/Catalogue.h"
#include "logic/CatalogueData.h"

#include <system_error>

ThumbnailDecodes::ThumbnailDecodes (Derive deriveFromEach)
    : derive (std::move (deriveFromEach)), thumbnails (catalogueEntries().size())
{
    // One thread: starting more costs the caller more than they save. The nine decodes take a
    // few milliseconds, the window's making and the first frame's wait for the screen longer.
    try
    {
        thread = std::thread (
            [this]
            {
                // Only this thread touches the images until take() has joined it.
                decodeAll();
                decoded = true;
            });
    }
    catch (const std::system_error&)
    {
        // No thread to be had: take() decodes them.
    }
}

ThumbnailDecodes::~ThumbnailDecodes()
{
    if (thread.joinable())
        thread.join();
}

void ThumbnailDecodes::decodeAll()
{
    for (size_t i = 0; i < thumbnails.size(); ++i)
    {
        auto& entry = thumbnails[i];
        entry.thumbnail = decodeThumbnail (catalogueEntries()[i]);

        if (derive != nullptr && entry.thumbnail.isValid())
            entry.derived = derive (entry.thumbnail);
    }
}

std::vector<ThumbnailDecodes::Decoded> ThumbnailDecodes::take()
{
    if (thread.joinable())
        thread.join();

    if (!decoded)
        decodeAll();

    decoded = true;
    auto taken = std::move (thumbnails);
    thumbnails.clear();
    return taken;
}

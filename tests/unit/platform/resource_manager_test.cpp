/*
 * Checks how resource names become paths, how a bad data path is reported through the message
 * dialogs, and how the cache makes and shares its entries.
 */
#include "lib/debug_utils.h"
#include "platform/message_dialog.h"
#include "platform/resource_manager.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(ResourceManager, NamesResolveBesideTheDataFolder)
{
    TemporaryFolder temporary;
    std::filesystem::create_directory(temporary.Path() + "/data");

    // Names already begin with data/, so they are joined to the folder's parent; the doubled and
    // trailing slashes must not reach the result.
    const ResourceManager resources((temporary.Path() + "//data/").c_str());
    EXPECT_EQ(resources.GetResourcePath("data/icons/bookmark.bmp"),
              temporary.Path() + "/data/icons/bookmark.bmp");
}

TEST(ResourceManager, NullOrMissingDataPathIsFatal)
{
    ClearMessageDialogAnswers();
    const std::string missing = "/no/such/scrivlet/data";
    const struct {
        const char* dataPath;
        std::string report;
    } rows[] = {
        {nullptr, "ResourceMananger: dataPath was NULL"},
        {missing.c_str(), "ResourceManager: data path '" + missing + "' does not exist"},
    };
    for (const auto& row : rows) {
        // No declines the quit question, so the constructor returns and the loop goes on.
        QueueMessageDialogAnswer(ResultNo);
        const ResourceManager resources(row.dataPath);
        // The flag is global: it goes back to false so that the next row's report is shown and
        // counted too.
        g_releaseAssertsSilenced = false;

        const auto shown = TakeAnsweredMessageDialogs();
        ASSERT_EQ(shown.size(), 1u) << row.report;
        EXPECT_EQ(shown[0].text, row.report + "\nDo you want to quit?");
    }
    ClearMessageDialogAnswers();
}

TEST(ResourceCache, EachNameIsMadeOnceWhateverItsCase)
{
    ResourceCache<std::string> cache;
    int made = 0;
    const auto make = [&made](const char* text) {
        return [&made, text] {
            ++made;
            return std::make_unique<std::string>(text);
        };
    };

    std::string* first = cache.Get("data/Icons/Bookmark.bmp", make("bookmark"));
    // Differing only in case, this name returns the first pointer and its maker never runs, so
    // made ends at 2.
    EXPECT_EQ(cache.Get("DATA/icons/bookmark.BMP", make("again")), first);
    EXPECT_EQ(*first, "bookmark");
    EXPECT_EQ(*cache.Get("data/icons/close.bmp", make("close")), "close");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(cache.Size(), 2);
}

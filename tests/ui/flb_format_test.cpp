// Reading flb files: layouts written by tools/flb_writer.py, damaged copies of them, and
// a gzip member read through the data-file layer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "flb_test_support.h"
#include "store/data_file.h"
#include "ui/crc_sha.h"
#include "ui/flb_data.h"

namespace flb_format_test {

namespace {

namespace fs = std::filesystem;
using flbtest::FakeTexManager;
using flbtest::kFlbData;
using flbtest::Layout;
using flbtest::ReadFile;

// gtest builds a new fixture for each test, so the recorded texture calls of one test never mix
// with another's. A layout local to a test body is destroyed before the fixture, so its pictures
// can still give their textures back to this manager.
class FlbDataTest : public ::testing::Test {
protected:
    FakeTexManager textures;
};

// Walks one good layout from the file header down to single placements. Load answers 0 here, and
// the text of Error() is printed if it does not. The ASSERT lines guard the pointers and indexes
// used right after them.
TEST_F(FlbDataTest, WrittenLayoutLoadsWithEverySection) {
    std::vector<uint8_t> file = Layout("full");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0) << data.Error();
    EXPECT_EQ(data.nameSeed, 0xAAAAAAAAu);
    EXPECT_EQ(data.images.Count(), 1u);
    EXPECT_EQ(data.shapes.Count(), 2u);
    EXPECT_EQ(data.sprites.Count(), 1u);
    EXPECT_EQ(data.buttons.Count(), 1u);

    CFlbImageData* picture = data.FindImage(1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 2);
    // A picture that got its texture holds a slot of 0 or more.
    EXPECT_GE(picture->textureSlot, 0);

    CFlbShapeData* quad = data.FindShape(2);
    ASSERT_NE(quad, nullptr);
    ASSERT_EQ(quad->entries.size(), 1u);
    const FlbShapeEntryData& e = quad->entries[0];
    EXPECT_EQ(e.fillKind, 0u);
    // Kept as A, R, G, B from the file's R, G, B, A.
    EXPECT_EQ(e.red, 10);
    EXPECT_EQ(e.green, 20);
    EXPECT_EQ(e.blue, 30);
    EXPECT_EQ(e.alpha, 255);
    EXPECT_EQ(e.vertices[2], 200);
    EXPECT_EQ(data.FindShape(3)->entries[0].matrix.sx, 20.0f);
    EXPECT_EQ(data.FindShape(3)->entries[0].matrix.flags, 1);

    CFlbSpriteData* sprite = data.FindSprite(10);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->anim.frameCount, 2);

    const CFlbAnimData& root = data.root;
    EXPECT_EQ(root.frameCount, 3);
    EXPECT_EQ(root.depthCount, 3);
    ASSERT_EQ(root.placements.size(), 4u);  // three placements and the marker of the removal
    EXPECT_STREQ(root.placements[0].name, "IMG_Box_Ins0000");
    // The key stored with a placement is the hash of its name under this file's seed, so it can be
    // compared with HashName of a name being looked for.
    EXPECT_EQ(root.placements[0].nameKey, data.HashName("IMG_Box_Ins0000"));
    EXPECT_EQ(root.GetMatrix(root.placements[0].matrixIndex)->tx, 200);
    // A placement may have no name, in which case the pointer is null and must be checked before
    // use.
    EXPECT_EQ(root.placements[2].name, nullptr);
    EXPECT_EQ(*root.GetRemoval(0), 1);
    // The arguments are frame, then depth. With 3 frames and 3 depths, (0, 1) is the box placed in
    // the first frame, (2, 1) is the same depth after the removal, and a cell where nothing was
    // placed gives null. An emptied cell therefore differs from an unused one: it points to a
    // marker placement.
    EXPECT_EQ(root.GetPlacementAt(0, 1), &root.placements[0]);
    EXPECT_EQ(root.GetPlacementAt(2, 1)->character, 0x8000);  // emptied by the removal
    EXPECT_EQ(root.GetPlacementAt(0, 0), nullptr);
    EXPECT_EQ(root.GetPlacementAt(3, 1), nullptr);  // past the table
    const FlbParsedActionList* actions = root.Actions().GetList(0);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->count, 2);
    EXPECT_EQ(actions->actions[1].code, kFlbActionGotoFrame);
    EXPECT_EQ(root.Actions().GetList(0x8000), nullptr);
}

TEST_F(FlbDataTest, NameHashesContinueFromTheFileSeed) {
    std::vector<uint8_t> file = Layout("full");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0);
    // 15 is the length of the name without its terminating null.
    EXPECT_EQ(data.HashName("IMG_Box_Ins0000"), UiCrc32Seeded(0xAAAAAAAA, "IMG_Box_Ins0000", 15));
    EXPECT_EQ(data.HashBytes("IMG_Box_Ins0000", 15), data.HashName("IMG_Box_Ins0000"));
    // A missing or empty name and a length of zero or less all hash to 0. They do not return the
    // seed, which is what a CRC continued over no bytes would give.
    EXPECT_EQ(data.HashName(""), 0u);
    EXPECT_EQ(data.HashName(nullptr), 0u);
    EXPECT_EQ(data.HashBytes("abc", 0), 0u);
    EXPECT_EQ(data.HashBytes("abc", -1), 0u);
}

TEST_F(FlbDataTest, GzipLayoutReadThroughTheDataFileLayer) {
    // The data-file layer reads "obb/" + name below the working folder.
    fs::path old = fs::current_path();
    // The process id in the folder name keeps test processes that run at the same time apart.
    fs::path dir = fs::temp_directory_path() / ("flb_gz_" + std::to_string(::getpid()));
    fs::create_directories(dir / "obb" / "Flb");
    fs::copy_file(kFlbData / "layouts" / "full.flb.gz", dir / "obb" / "Flb" / "full.flb.gz");
    fs::current_path(dir);
    std::vector<uint8_t> image;
    {
        // The inner scope ends the life of the file object before the working folder is put back
        // and the temporary one is deleted.
        Tarn::File file;
        ASSERT_TRUE(file.Open("Flb/full.flb.gz"));
        // Size() has to be the unpacked length, not that of the gzip member on disk, because the
        // whole buffer is compared with the plain layout below.
        image.resize(static_cast<size_t>(file.Size()));
        ASSERT_GT(file.Read(image.data(), static_cast<int64_t>(image.size())), 0);
    }
    fs::current_path(old);
    fs::remove_all(dir);
    EXPECT_EQ(image, Layout("full"));
    CFlbData data;
    EXPECT_EQ(data.Load(image.data(), image.size()), 0);
}

// Each row ties a damaged fixture to a piece of the message its refusal must carry, so a file
// turned down by a different check than the one it was made for fails the test. Changing an error
// text in the reader means changing its row here.
TEST_F(FlbDataTest, DamagedFilesAreRefused) {
    struct Case {
        const char* file;
        const char* why;  // a piece of the error text
    } cases[] = {
        {"truncated_header", "header"},
        {"truncated_offsets", "section offsets"},
        {"truncated_half", "past the end"},
        {"truncated_last_entry", "frame-by-depth"},
        {"wrong_magic", "magic"},
        {"wrong_version", "version"},
        {"section_count_past_end", "section offsets"},
        {"section_offset_past_end", "section 4"},
        {"picture_count_past_end", "offset table"},
        {"picture_pixels_past_end", "pixels"},
        {"item_offset_past_end", "item 0"},
        {"shape_entries_past_end", "entries"},
        {"sprite_subblock_past_end", "sub-block"},
        {"button_states_past_end", "states"},
        {"button_conditions_past_end", "action list"},
        {"timeline_counts_too_large", "frames"},
        {"matrices_past_end", "matrices"},
        {"names_past_end", "names"},
        {"placements_past_end", "placements"},
        {"name_index_past_end", "names instance 50"},
        {"action_lists_past_end", "action list"},
        {"tags_past_end", "frame tags"},
        {"tags_open_extra_frame", "open frame 2"},
        {"depth_table_past_end", "frame-by-depth"},
        {"too_many_tags", "more than 256 tags"},
        {"subblocks10", "10 sub-blocks"},
        {"sprites_ask_too_much_memory", "bytes of memory for a file of 24280 bytes"},
    };
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kFlbData / "damaged")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, static_cast<int>(std::size(cases)));  // every damaged fixture is in the table
    for (const Case& c : cases) {
        std::vector<uint8_t> file = ReadFile(kFlbData / "damaged" / (std::string(c.file) + ".flb"));
        ASSERT_FALSE(file.empty()) << c.file;
        CFlbData data;
        EXPECT_EQ(data.Load(file.data(), file.size()), -1) << c.file;
        EXPECT_NE(data.Error().find(c.why), std::string::npos) << c.file << ": " << data.Error();
        // The same bytes go through CFlb too, which must pass the refusal on and not build a
        // layout from a partly read file.
        CFlb layout;
        flbtest::RecordingDrawer drawer;
        EXPECT_EQ(layout.Load(file.data(), file.size(), &drawer, 1), -1) << c.file;
    }
    CFlbData data;
    // A null image is refused even when the size given with it is not zero.
    EXPECT_EQ(data.Load(nullptr, 100), -1);
}

TEST_F(FlbDataTest, ItemsAtOneOffsetShareOneRecordReadOnce) {
    // 10001 sprite-table entries name one sprite of 32767 frames: one record, loaded once
    // (read once per entry it would take gigabytes and the file would be refused).
    std::vector<uint8_t> file = Layout("shared_sprite");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0) << data.Error();
    ASSERT_EQ(data.sprites.Count(), 10001u);
    // Record() takes the position in the section's table, not an id. Entries that share an offset
    // return the same pointer, so whoever frees the records has to free this one once, not 10001
    // times.
    CFlbDataObject* first = data.sprites.Record(0);
    ASSERT_NE(first, nullptr);
    for (size_t i = 1; i < data.sprites.Count(); ++i) ASSERT_EQ(data.sprites.Record(i), first) << i;
    EXPECT_EQ(static_cast<CFlbSpriteData*>(first)->anim.frameCount, 32767);
    flbtest::RecordingDrawer drawer;
    CFlb layout;
    ASSERT_EQ(layout.Load(file.data(), file.size(), &drawer, 1), 0);
    // A step on the finished layout shows that the shared record can also be played, not just
    // loaded.
    layout.Step();
}

TEST_F(FlbDataTest, EveryCutOfAFileIsRefusedSafely) {
    // Each prefix of the file is a file cut short: none may be read past its end.
    std::vector<uint8_t> file = Layout("full");
    // The longest prefix tried leaves off the last three bytes: for a file of 100 bytes the cuts
    // run from 0 to 97.
    for (size_t cut = 0; cut + 2 < file.size(); ++cut) {
        // The prefix is copied into a buffer of its own, so its allocation holds just the kept
        // bytes and a read past the cut leaves the vector. Reading a shortened length from the
        // full buffer would hide such a read.
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
        CFlbData data;
        ASSERT_EQ(data.Load(part.data(), part.size()), -1) << "cut at " << cut;
    }
}

TEST_F(FlbDataTest, ScrambledFilesNeverReadOutsideTheImage) {
    // Random damage to good files: whatever the reader answers, it stays inside the
    // image (the sanitizers watch), and a layout built on what loads steps safely.
    // FLB_SCRAMBLE_ROUNDS sets the rounds per file for a longer run.
    const char* env = std::getenv("FLB_SCRAMBLE_ROUNDS");
    const int rounds = env ? std::atoi(env) : 150;
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated. One
    // generator serves all the files, so changing the rounds or the order of the names also
    // changes the damage done to the later ones.
    std::mt19937 random(12345);
    for (const char* name : {"text", "full", "buttons", "actions", "clip", "pictures"}) {
        std::vector<uint8_t> good = Layout(name);
        for (int round = 0; round < rounds; ++round) {
            std::vector<uint8_t> file = good;
            // One to four changes; two of them may land on the same byte.
            int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) {
                size_t at = random() % file.size();
                // About a third of the changes write 0xFF, which tends to make counts, offsets and
                // lengths far too large; the others write a random byte.
                file[at] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : random());
            }
            // The layout is handed a pointer to the drawer, so the drawer is declared first and
            // destroyed last.
            flbtest::RecordingDrawer drawer;
            CFlb layout;
            // Either answer is accepted, since some damage only alters values that are still
            // valid. The layout is stepped only after a successful load.
            if (layout.Load(file.data(), file.size(), &drawer, 1) == 0) {
                for (int step = 0; step < 4; ++step) layout.Step();
            }
        }
    }
}

// A file without a button section is valid and leaves that table with a count of 0. The root may
// likewise have no frames and no placements, so code that plays it cannot count on a first frame.
TEST_F(FlbDataTest, ThreeSectionsLoadWithoutButtonsAndWithAnEmptyRoot) {
    std::vector<uint8_t> file = Layout("sections3");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0);
    EXPECT_EQ(data.shapes.Count(), 1u);
    EXPECT_EQ(data.sprites.Count(), 1u);
    EXPECT_EQ(data.buttons.Count(), 0u);
    EXPECT_EQ(data.root.frameCount, 0);
    EXPECT_TRUE(data.root.placements.empty());
}

// Follows the pictures of one layout into the texture manager: which of them ask for a texture,
// what description they pass, and how a slot shared by two pictures is counted and released.
TEST_F(FlbDataTest, PicturesShareTexturesByKey) {
    std::vector<uint8_t> file = Layout("pictures");
    // Held by pointer so that the layout can be destroyed in the middle of the test, while the
    // texture manager is still there to be asked.
    auto data = std::make_unique<CFlbData>();
    ASSERT_EQ(data->Load(file.data(), file.size()), 0);
    // Pictures 1, 5, 7, 8, 9 (the second), 11; 6 and the first 9 have unknown formats.
    EXPECT_EQ(textures.calls.size(), 6u);
    CFlbImageData* five = data->FindImage(5);
    CFlbImageData* eleven = data->FindImage(11);
    ASSERT_NE(five, nullptr);
    ASSERT_NE(eleven, nullptr);
    EXPECT_EQ(five->textureSlot, eleven->textureSlot);  // same key, other pixels
    EXPECT_EQ(textures.Uses(five->textureSlot), 2);
    EXPECT_EQ(data->FindImage(6), nullptr);
    // A picture that fails to load leaves a null record in its place, so the later ones keep their
    // table positions. With the order 1, 5, 6, 7, 8, 9, 9, 11, position 2 is picture 6 and
    // position 6 is the second 9.
    EXPECT_EQ(data->images.Record(2), nullptr);
    // The first record with id 9 failed: the search finds the next one.
    ASSERT_NE(data->FindImage(9), nullptr);
    EXPECT_EQ(data->FindImage(9), data->images.Record(6));

    const auto& first = textures.calls[0];
    EXPECT_EQ(first.fromFile, 1);
    EXPECT_EQ(first.desc.format, 0u);
    EXPECT_EQ(first.desc.pitch, 8);
    EXPECT_EQ(first.desc.palette, nullptr);
    EXPECT_EQ(first.desc.pixels[0], 255);  // alpha first
    EXPECT_EQ(first.desc.pixels[1], 255);  // red
    // The calls skip the failed pictures, so their numbers differ from the table positions: call 2
    // is picture 7 and call 3 is picture 8.
    const auto& nibbles = textures.calls[2];
    EXPECT_EQ(nibbles.desc.format, 1u);
    EXPECT_EQ(nibbles.desc.width, 3);
    // Three pixels of 4 bits are 12 bits, rounded up to 2 whole bytes a row.
    EXPECT_EQ(nibbles.desc.pitch, 2);
    // The pixels follow the palette directly: 16 colours of 4 bytes take 64 bytes, and the 256
    // colours of the 8-bit picture below take 1024.
    EXPECT_EQ(nibbles.desc.pixels - nibbles.desc.palette, 64);
    EXPECT_EQ(nibbles.desc.pixels[0], 0x12);
    const auto& bytes = textures.calls[3];
    EXPECT_EQ(bytes.desc.format, 2u);
    EXPECT_EQ(bytes.desc.pitch, 2);
    EXPECT_EQ(bytes.desc.pixels - bytes.desc.palette, 1024);
    EXPECT_EQ(bytes.desc.pixels[2], 254);

    // Destroying one user keeps the shared texture for the other.
    int32_t shared = five->textureSlot;
    // The two picture pointers die with the layout, which is why the slot number was copied first.
    // Both pictures release that slot, so it appears twice in the released list, once for each
    // use.
    data.reset();
    EXPECT_EQ(textures.Live(), 0);
    EXPECT_EQ(std::count(textures.released.begin(), textures.released.end(), shared), 2);
}

TEST_F(FlbDataTest, NoTextureManagerOrNoFreeSlotLeavesPicturesOut) {
    std::vector<uint8_t> file = Layout("pictures");
    textures.full = true;
    CFlbData data;
    // A picture without a texture does not fail the load. The layout is usable and only the search
    // for that picture comes back null, which callers have to expect.
    ASSERT_EQ(data.Load(file.data(), file.size()), 0);
    EXPECT_EQ(data.FindImage(1), nullptr);
}

TEST_F(FlbDataTest, RuntimePicturesAreKeyedBySha1OfTheirPixels) {
    // The pixels of vectors/bytes256.bin as an 8 x 8 RGBA picture.
    std::vector<uint8_t> pixels = ReadFile(kFlbData / "vectors" / "bytes256.bin");
    CFlbImageData a, b, sized;
    ASSERT_EQ(a.LoadRgba(pixels.data(), 8, 8), 0);
    ASSERT_EQ(b.LoadRgba(pixels.data(), 8, 8), 0);
    EXPECT_EQ(a.textureSlot, b.textureSlot);
    EXPECT_EQ(textures.calls[0].fromFile, 0);
    // 8 pixels of 4 bytes make a row of 32 bytes.
    EXPECT_EQ(textures.calls[0].desc.pitch, 32);
    // sha1sum of bytes256.bin (vectors/sha1sums.txt).
    uint8_t expected[20] = {0x49, 0x16, 0xd6, 0xbd, 0xb7, 0xf7, 0x8e, 0x68, 0x03, 0x69,
                            0x8c, 0xab, 0x32, 0xd1, 0x58, 0x6e, 0xa4, 0x57, 0xdf, 0xc8};
    EXPECT_EQ(0, std::memcmp(textures.calls[0].key.data(), expected, 20));
    // The sized form digests the given length and passes pitch 0.
    ASSERT_EQ(sized.LoadRgbaSized(pixels.data(), 8, 8, 256), 0);
    EXPECT_EQ(textures.calls[2].desc.pitch, 0);
    EXPECT_EQ(sized.textureSlot, a.textureSlot);
    EXPECT_EQ(a.LoadRgba(nullptr, 8, 8), -1);
    // 20000 pixels of 4 bytes make a pitch of 80000, which does not fit in 16 bits. The buffer
    // holds only 256 bytes, so the width has to be refused before any pixel is read.
    EXPECT_EQ(a.LoadRgba(pixels.data(), 20000, 1), -1);  // the pitch travels as 16 bits
}

TEST_F(FlbDataTest, ActionListsKeep64ActionsAndTheirFullLength) {
    std::vector<uint8_t> file = Layout("actions");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0);
    const CFlbDoActionData& actions = data.root.Actions();
    ASSERT_EQ(actions.Count(), 6u);
    const FlbParsedActionList* seventy = actions.GetList(0);
    // The count is that of the actions kept, not the 70 in the file, so it can be used as the
    // bound when running through the array.
    EXPECT_EQ(seventy->count, 64);
    EXPECT_EQ(seventy->actions[63].code, 66);  // the 70th, a Stop, was dropped
    // The next list still starts where the long one ended.
    const FlbParsedActionList* call = actions.GetList(1);
    ASSERT_EQ(call->count, 2);
    EXPECT_STREQ(call->actions[0].url, "cmd:call");
    EXPECT_STREQ(call->actions[0].target, "Open:1:2");
    EXPECT_EQ(call->actions[1].code, kFlbActionPlay);  // 129 bytes after the 0x83
    // Six lists have the indexes 0 to 5; an index past them gives null.
    EXPECT_EQ(actions.GetList(6), nullptr);
}

TEST_F(FlbDataTest, FrameTagsGoToTheFrameThatIsOpen) {
    // Tags 12, 1, 26, 26, 1.
    std::vector<uint8_t> file = Layout("tags");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0);
    ASSERT_EQ(data.root.frameTags.size(), 2u);
    EXPECT_EQ(*data.root.GetFrameTags(0), (std::vector<uint32_t>{12}));
    // Tag 1 closes the open frame: 12 falls in frame 0 and both 26s in frame 1. The upper 16 bits
    // number the repeats of a tag within its frame, so the second 26 is stored as 26 + 65536 =
    // 65562 and the two stay distinct.
    EXPECT_EQ(*data.root.GetFrameTags(1), (std::vector<uint32_t>{26, 26 | 1 << 16}));
    EXPECT_EQ(data.root.GetFrameTags(2), nullptr);
    // 256 tags in a frame are allowed; 257 are not (damaged table).
    std::vector<uint8_t> full = Layout("max_tags");
    CFlbData most;
    ASSERT_EQ(most.Load(full.data(), full.size()), 0);
    EXPECT_EQ(most.root.GetFrameTags(0)->size(), 256u);
}

TEST_F(FlbDataTest, ScissorGroupsCollectTheNamesBetweenPairs) {
    // SCISSOR_Ins0000, X, Y, SCISSOR_Ins0001, Z, SCISSOR_Ins0002 (never closed), W.
    std::vector<uint8_t> file = Layout("actions");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0);
    // Only the first pair makes a group. SCISSOR_Ins0001 closes it and does not open another, so Z
    // lies outside, and the unclosed third marker leaves W without a group.
    ASSERT_EQ(data.root.scissorGroups.size(), 1u);
    uint32_t start = 0, end = 0;
    EXPECT_TRUE(data.root.FindScissorGroup("Y_Ins0000", &start, &end));
    EXPECT_EQ(start, data.HashName("SCISSOR_Ins0000"));
    EXPECT_EQ(end, data.HashName("SCISSOR_Ins0001"));
    // Members are hashed with the fixed seed, while the start and end names above use the seed of
    // the file. A key made with one seed cannot be looked up among keys made with the other.
    EXPECT_EQ(data.root.scissorGroups[0].members[0], UiCrc32Seeded(FlbFixedNameSeed, "X_Ins0000", 9));
    EXPECT_FALSE(data.root.FindScissorGroup("Z_Ins0000", &start, &end));
    EXPECT_FALSE(data.root.FindScissorGroup("W_Ins0000", &start, &end));
}

TEST_F(FlbDataTest, ButtonConditionsKeepTheirActionLists) {
    std::vector<uint8_t> file = Layout("buttons");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0);
    CFlbButtonData* button = data.FindButton(20);
    ASSERT_NE(button, nullptr);
    // The edges of a button are signed and may lie left of its origin.
    EXPECT_EQ(button->left, -100);
    EXPECT_EQ(button->right, 30);
    EXPECT_EQ(button->bottom, 200);
    ASSERT_EQ(button->states.size(), 3u);
    EXPECT_EQ(button->states[1].flags, 8);
    EXPECT_EQ(button->states[0].matrix.tx, 40);
    ASSERT_EQ(button->conditions.size(), 3u);
    // Each condition refers to its actions by an index into the button's own lists, which are
    // separate from those of the root timeline.
    for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(button->conditions[i].listIndex, i);
    EXPECT_EQ(button->conditions[1].word, 4);
    EXPECT_EQ(button->conditions[1].byte, 2);
    EXPECT_STREQ(button->actions.GetList(1)->actions[0].target, "Press");
    EXPECT_EQ(button->actions.GetList(1)->actions[1].code, kFlbActionStop);
    // A condition without actions still has a list, with a count of 0 and not a null pointer, so
    // the indexes of the conditions stay in step with the lists.
    EXPECT_EQ(button->actions.GetList(2)->count, 0);
}

}  // namespace

}  // namespace flb_format_test

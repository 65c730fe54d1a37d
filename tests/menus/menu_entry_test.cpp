// The menu entry: the heap's first fit, splits and merges, unpacking into it, and a stay
// in the menu system (first menu, registers, result, cursor memory).
#include "menus/menu_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/field/field_game.h"
#include "store/param_record.h"
#include "store/virtual_pad.h"
#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "store/menu_game_data.h"
#include "menus/rename_menu.h"
#include "menus/save_menu.h"
#include "render/opening_layers.h"
#include "sound/sound_bridge.h"
#include "support/lz77_encoder.h"
#include "support/main_menu_answer.h"
#include "support/title_screens.h"
#include "menu_fixture.h"
#include "menu_frame_driver.h"
#include "menu_key_hold.h"

namespace menu_entry_test {

namespace {

// ---- heap --------------------------------------------------------------------------------------

constexpr uint32_t kHeader = 16;

struct Block {
    uint32_t size, used, prev, next;
};

class MenuHeapTest : public ::testing::Test {
protected:
    void SetUp() override {
        buffer_.assign(4096, 0xCD);
        MenuHeapInit(buffer_.data(), static_cast<uint32_t>(buffer_.size()));
    }
    void TearDown() override { MenuHeapInit(nullptr, 0); }
    Block At(const void* payload) const {
        Block b;
        std::memcpy(&b, static_cast<const uint8_t*>(payload) - kHeader, sizeof b);
        return b;
    }
    uint32_t Offset(const void* p) const { return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - buffer_.data()); }
    // Makes the heap one free block of `payload` bytes followed by a used guard block.
    void FreeBlockOf(uint32_t payload) {
        MenuHeapInit(buffer_.data(), static_cast<uint32_t>(buffer_.size()));
        void* a = MenuHeapAlloc(payload);
        ASSERT_NE(MenuHeapAlloc(64), nullptr);
        ASSERT_EQ(At(a).size, payload);
        MenuHeapFree(a);
    }

    std::vector<uint8_t> buffer_;
};

TEST_F(MenuHeapTest, RoundsUpFitsFirstAndSplitsOnlyWithRoomToSpare) {
    void* a = MenuHeapAlloc(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Offset(a), kHeader);
    EXPECT_EQ(At(a).size, 4u);
    EXPECT_EQ(At(a).used, 1u);
    void* b = MenuHeapAlloc(5);
    EXPECT_EQ(Offset(b), kHeader + 4 + kHeader);
    EXPECT_EQ(At(b).size, 8u);

    // A free block of 32 serves a 4-byte request whole; one of 36 is split into 4, a
    // header and a free block of 16.
    FreeBlockOf(32);
    void* whole = MenuHeapAlloc(4);
    EXPECT_EQ(Offset(whole), kHeader);
    EXPECT_EQ(At(whole).size, 32u);
    FreeBlockOf(36);
    void* split = MenuHeapAlloc(4);
    EXPECT_EQ(At(split).size, 4u);
    const Block rest = At(static_cast<uint8_t*>(split) + 4 + kHeader);
    EXPECT_EQ(rest.size, 16u);
    EXPECT_EQ(rest.used, 0u);
    EXPECT_EQ(rest.prev, 0u);  // links are offsets of headers in the buffer

    // Too large for any block: null and nothing changes.
    EXPECT_EQ(MenuHeapAlloc(8192), nullptr);
    EXPECT_EQ(MenuHeapAlloc(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(MenuHeapAlloc(16), static_cast<uint8_t*>(split) + 4 + kHeader);
}

TEST_F(MenuHeapTest, FreeingMergesBothWaysAndIgnoresStrangers) {
    void* a = MenuHeapAlloc(64);
    void* b = MenuHeapAlloc(64);
    void* c = MenuHeapAlloc(64);
    void* d = MenuHeapAlloc(64);
    MenuHeapFree(a);
    MenuHeapFree(c);
    MenuHeapFree(b);  // between two free blocks: one block over all three
    EXPECT_EQ(Offset(a), kHeader);
    EXPECT_EQ(At(a).size, 3 * 64 + 2 * kHeader);
    EXPECT_EQ(At(a).used, 0u);
    EXPECT_EQ(At(a).next, Offset(d) - kHeader);
    EXPECT_EQ(At(d).prev, 0u);
    EXPECT_EQ(MenuHeapAlloc(3 * 64 + 2 * kHeader), a);

    // The first block with a free second merges forward only.
    MenuHeapInit(buffer_.data(), static_cast<uint32_t>(buffer_.size()));
    void* first = MenuHeapAlloc(40);
    void* second = MenuHeapAlloc(40);
    ASSERT_NE(MenuHeapAlloc(40), nullptr);
    MenuHeapFree(second);
    MenuHeapFree(first);
    EXPECT_EQ(At(first).size, 40 + kHeader + 40);
    EXPECT_EQ(At(first).prev, 0xFFFFFFFFu);

    // Not a payload in use: ignored, the heap unchanged.
    const std::vector<uint8_t> before = buffer_;
    MenuHeapFree(first);                                  // already free
    MenuHeapFree(static_cast<uint8_t*>(first) + 4);       // inside a block
    MenuHeapFree(buffer_.data() + buffer_.size() + 64);   // outside the buffer
    int local = 0;
    MenuHeapFree(&local);
    MenuHeapFree(nullptr);
    EXPECT_EQ(buffer_, before);
}

TEST_F(MenuHeapTest, ABufferTooSmallLeavesTheHeapEmpty) {
    MenuHeapInit(buffer_.data(), 15);
    EXPECT_EQ(MenuHeapAlloc(0), nullptr);
    MenuHeapInit(buffer_.data(), 16);
    void* p = MenuHeapAlloc(0);
    EXPECT_EQ(Offset(p), kHeader);
    EXPECT_EQ(MenuHeapAlloc(0), nullptr);
}

// ---- unpacking -------------------------------------------------------------------------------

class MenuUnpackTest : public MenuTest {
protected:
    static constexpr uint32_t kHeap = 0x02020000;
    static constexpr uint32_t kSource = 0x02030000;

    void SetUp() override {
        MenuTest::SetUp();
        MenuHeapInit(Live(kHeap), 0x1000);
    }
    void TearDown() override {
        MenuHeapInit(nullptr, 0);
        MenuTest::TearDown();
    }
    static uint8_t* Plant(const std::vector<uint8_t>& stream) {
        std::memcpy(Live(kSource), stream.data(), stream.size());
        return Live(kSource);
    }
    static std::vector<uint8_t> Picture(size_t n) {
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i / 7 % 5 == 0 ? i : 0x11);
        return bytes;
    }
};

TEST_F(MenuUnpackTest, Lz77DataLandsInAHeapBlockAndOtherDataIsLeftAsItIs) {
    const std::vector<uint8_t> picture = Picture(900);
    void* block = MenuDecompressToHeap(Plant(Lz77Encode(picture)));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + 900), picture);
    MenuHeapFree(block);

    // Not compressed, or a kind without a decoder here: null and no block taken.
    for (uint8_t first : {0x00, 0x20, 0x30, 0x81, 0x82, 0x95, 0xA1, 0x40, 0xF0}) {
        std::vector<uint8_t> stream = Lz77Encode(picture);
        stream[0] = first;
        EXPECT_EQ(MenuDecompressToHeap(Plant(stream)), nullptr) << int(first);
        std::vector<uint8_t> dest(8, 0x55);
        std::memcpy(Live(0x02031000), dest.data(), dest.size());
        EXPECT_EQ(MenuDecompress(Live(0x02031000), Plant(stream)), 0) << int(first);
        EXPECT_EQ(*Live(0x02031000), 0x55) << int(first);
    }
    EXPECT_EQ(MenuHeapAlloc(4), block) << "the first block is free again";
}

TEST_F(MenuUnpackTest, RefusesWhatDoesNotFitOrIsDamaged) {
    // Larger than the heap: nothing allocated, nothing decoded.
    const std::vector<uint8_t> big = Picture(0x2000);
    EXPECT_EQ(MenuDecompressToHeap(Plant(Lz77Encode(big))), nullptr);
    // A damaged stream (its first item refers to before the output's start) gives no
    // block and leaves the heap whole.
    EXPECT_EQ(MenuDecompressToHeap(Plant({0x10, 0x58, 0x02, 0x00, 0x80, 0x00, 0x05})), nullptr);
    void* all = MenuHeapAlloc(0x1000 - 16);
    EXPECT_NE(all, nullptr) << "every block was given back";
    // A source outside the emulated memory has no known end: refused.
    const std::vector<uint8_t> host = Lz77Encode(Picture(64));
    EXPECT_EQ(MenuDecompress(Live(0x02031000), host.data()), 0);
}

TEST_F(MenuUnpackTest, PaletteAndVideoTargetsStayInTheirRegion) {
    // 64 bytes unpacked 32 bytes before the end of palette RAM: the I/O bytes behind
    // it in the block are not touched.
    const std::vector<uint8_t> picture(64, 0x77);
    uint8_t* palette = EmuMemory::Palette() + EmuMemory::Size(EmuRegion::Palette) - 32;
    std::memset(palette, 0, 32);
    uint8_t* after = EmuMemory::Palette() + EmuMemory::Size(EmuRegion::Palette);
    const std::vector<uint8_t> behind(after, after + 64);
    EXPECT_EQ(MenuDecompress(palette, Plant(Lz77Encode(picture))), 0);
    EXPECT_EQ(palette[31], 0x77);
    EXPECT_EQ(std::vector<uint8_t>(after, after + 64), behind);
    // Whole: 1.
    uint8_t* vram = EmuMemory::Vram() + 0x100;
    EXPECT_EQ(MenuDecompress(vram, Plant(Lz77Encode(picture))), 1);
    EXPECT_EQ(vram[63], 0x77);
}

// ---- a stay in the menu system -----------------------------------------------------------------

uint16_t g_ieInMenus = 0, g_dispstatInMenus = 0;
cInterrupt* g_currentInMenus = nullptr;
std::vector<uint16_t> g_answer;

void WhileTheMenusRun() {
    g_currentInMenus = cInterrupt::Current();
    g_ieInMenus = EmuMapRead16(0x04000200);
    g_dispstatInMenus = EmuMapRead16(0x04000004);
    MenuGameData* view = MenuGameData::Get();
    for (size_t i = 0; i < g_answer.size(); ++i) view->SetResultWord(static_cast<int>(i), g_answer[i]);
    view->CursorMemory()[0] = 0x5A;
}

// The first menus of the request types run for real and stand for the whole stay in the
// menus: the main menu marks its opening and leaves the menu system; the title's screen,
// found up at a frame, is marked "TitleOnScreen" in the call log.
constexpr const char* kMain = mainmenuanswer::kOpenedMark;

void TitleOnScreen() {
    PendingCall("TitleOnScreen", 0);
    WhileTheMenusRun();
}

class MenuRunTest : public MenuFrameTest {
    friend struct TitleDecides;

protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        SetFrameAction(&mainmenuanswer::MainMenuAnswer::Frame);
        g_answer.clear();
        MenuUseTouchUi = 1;
        EmuMapWrite16(0x04000200, 0x000D);
        EmuMapWrite16(0x04000004, 0x1234);
        EmuMapWrite16(0x04000202, 0x0005);
    }
    static void Request(uint8_t type, uint8_t flag, uint16_t word = 0) {
        EmuMapWrite8(0x02000200, type);
        EmuMapWrite8(0x02000201, flag);
        EmuMapWrite16(0x02000202, word);
    }
    // The first menu run: its runner and what it was given.
    static std::pair<std::string, std::vector<int64_t>> FirstMenu() {
        for (const PendingCallRecord& r : PendingCallLog())
            if (r.name.rfind("MenuRun", 0) == 0 || r.name == kMain || r.name == "TitleOnScreen") return {r.name, r.args};
        return {};
    }

    mainmenuanswer::MainMenuAnswer mainMenu_{WhileTheMenusRun, false};
};

// The title of a stay, decided in its first frame with the entry of `state`; a main
// menu met instead is still answered.
struct TitleDecides {
    explicit TitleDecides(int state) {
        titlescreens::DecideState(state);
        titlescreens::ThePlan().before = TitleOnScreen;
        MenuRunTest::SetFrameAction(&AnswerTitleOrMainMenu);
    }
    ~TitleDecides() {
        MenuRunTest::SetFrameAction(&mainmenuanswer::MainMenuAnswer::Frame);
        // The title's second entry leads to the opening: what it set up goes.
        GfxClearOpeningFromTitle();
        GfxDisableTapToAdvance();
        AppEnableVirtualPad();
    }
    titlescreens::Screens screens;

private:
    static void AnswerTitleOrMainMenu() {
        titlescreens::AnswerTitle();
        mainmenuanswer::MainMenuAnswer::Frame();
    }
};


TEST_F(MenuRunTest, StartsTheFirstMenuOfTheRequestType) {
    // The runner of the first menu id shows the id and operand MenuRun chose (a runner
    // given the whole word shows both; id 11's item menu is given no operand).
    struct Case {
        uint8_t type, flag;
        int touch;
        const char* runner;
        std::vector<int64_t> args;
    } const cases[] = {
        {0, 0, 1, kMain, {0}},
        {12, 0x01, 1, "TitleOnScreen", {}},
    };
    for (const Case& c : cases) {
        PendingReset();
        TitleDecides title(3);  // at once, on entry 2 (operand bit 0)
        MenuUseTouchUi = c.touch;
        Request(c.type, c.flag, 0x0012);
        EXPECT_EQ(MenuRun(), 0);
        EXPECT_EQ(FirstMenu(), std::make_pair(std::string(c.runner), c.args)) << int(c.type);
    }
    // Types 4 and 5 (id 16) and 8 (id 17): the party menu runs for real, left at once by
    // countdown timer 0, in the mode the request gives, as its write-back shows: character
    // 1 stands in party 3, 2 in party 2 (position 1), 3 in party 1.
    {
        struct PartyCase {
            uint8_t type, flag;
            std::vector<uint8_t> bytes;
        } const parties[] = {
            {4, 0x81, {0x40, 0x40, 0x40}},  // one party, every character unplaced
            {4, 0x02, {0x40, 0x4A, 0x41}},  // two parties
            {5, 0x02, {0x43, 0x4A, 0x41}},  // three parties
            {8, 0x00, {0x43, 0x4A, 0x41}},  // the order mode leaves the party bytes
        };
        EmuMapWrite8(0x02001188, 0x10);
        for (const PartyCase& c : parties) {
            PendingReset();
            *BlockAt(592 + 1) = 0x43;
            *BlockAt(592 + 2) = 0x4A;
            *BlockAt(592 + 3) = 0x41;
            Request(c.type, c.flag, 0);
            EXPECT_EQ(MenuRun(), 0);
            EXPECT_EQ(FirstMenu().first, "") << int(c.type);
            EXPECT_EQ(std::vector<uint8_t>(BlockAt(593), BlockAt(596)), c.bytes) << int(c.type) << " " << int(c.flag);
        }
        EmuMapWrite8(0x02001188, 0);
    }
    // Type 15: the clear-data save, which runs for real; without a UI manager it has no
    // screen and leaves at once, having judged the last file used.
    {
        PendingReset();
        MenuUseTouchUi = 0;
        static int reads = 0;
        reads = 0;
        SaveMenuStore store = SaveMenuRealStore();
        store.readSlotParams = [](int file, uint8_t*, uint8_t*, int) {
            reads += file == 2 ? 1 : 100;
            return 0;
        };
        MenuSaveStore = store;
        EmuMapWrite8(0x02000224, 3);
        Request(15, 0, 0x0012);
        EXPECT_EQ(MenuRun(), 0);
        MenuSaveStore = SaveMenuRealStore();
        EXPECT_EQ(reads, 1) << "the touch save menu in its clear-data mode, on file 2";
        EXPECT_EQ(FirstMenu(), std::make_pair(std::string(), std::vector<int64_t>{}));
    }
    // Type 10 by key (operand 0xFFFF): the handheld-style save menu's slot choice first,
    // which runs for real; left with B, no slot: the title follows.
    {
        PendingReset();
        // The held key keeps the host frames short of their pacing: the title (here
        // without its screen: one destroyed in such frames keeps its layout) runs to its
        // time-out, having set the volumes of its menu.
        SndSetMusicVolume(0.25f);
        MenuUseTouchUi = 0;
        MenuKeyHold hold(0x002);
        Request(10, 0, 0x0012);
        EXPECT_EQ(MenuRun(), 0);
        EXPECT_EQ(FirstMenu().first, "") << "no other menu";
        EXPECT_FLOAT_EQ(SndGetMusicVolume(), AppVolumeFactor(0)) << "the title runs and opens its menu";
    }
    // Type 7: the item menu's wager list runs for real (ended at once here by countdown
    // timer 0); no other menu follows it.
    {
        PendingReset();
        MenuUseTouchUi = 1;
        EmuMapWrite8(0x02001188, 0x10);
        Request(7, 0x34, 0x0012);
        EXPECT_EQ(MenuRun(), 0);
        EXPECT_EQ(FirstMenu().first, "");
        EmuMapWrite8(0x02001188, 0);
    }
    MenuUseTouchUi = 1;
    // A rename request's operand is the record whose address it gives: the rename menu
    // takes up character 5 (countdown timer 0 has run out, so it leaves at once).
    PendingReset();
    MenuRenameCharacter = -1;
    EmuMapWrite8(0x02001188, 0x10);  // timer 0 running, at 0
    EmuMapWrite16(0x02001189, 0);
    EmuMapWrite8(0x02000200, 1);
    EmuMapWrite16(0x02000201, 0x1600 + 37 * 5);
    MenuRun();
    EXPECT_EQ(MenuRenameCharacter, 5);
    EXPECT_EQ(FirstMenu(), std::make_pair(std::string(), std::vector<int64_t>{}));
    MenuRenameCharacter = -1;
    MenuRenameEditing = 0;
}

TEST_F(MenuRunTest, PreparesTheInterruptRegistersAndRestoresThem) {
    EmuMapWrite16(0x04000000, 0x1F40);
    EmuMapWrite16(0x04000012, 0x55);
    EmuMapWrite16(0x04000046, 0x66);
    Request(0, 0);
    MenuRun();
    EXPECT_EQ(g_ieInMenus, 0x2001);
    EXPECT_EQ(g_dispstatInMenus, 8);
    EXPECT_EQ(EmuMapRead16(0x04000200), 0x000D);
    EXPECT_EQ(EmuMapRead16(0x04000004), 0x1234);
    EXPECT_EQ(EmuMapRead16(0x04000208), 1);
    EXPECT_EQ(EmuMapRead16(0x04000202), 0);
    EXPECT_EQ(EmuMapRead16(0x04000000), 0);
    EXPECT_EQ(EmuMapRead16(0x04000012), 0);
    EXPECT_EQ(EmuMapRead16(0x04000046), 0);
    // The menus' own interrupt object is current while they run; the one before after.
    EXPECT_NE(g_currentInMenus, nullptr);
    EXPECT_EQ(cInterrupt::Current(), nullptr);
    EXPECT_EQ(MenuGameData::PeekByte(776), -1) << "the view is released";
}

TEST_F(MenuRunTest, WritesTheResultOfTheRequestType) {
    // Type 8: twelve bytes, 0x80 for a word of 255 (the party menu's order of the
    // characters 0, 3 and 7, left at once by countdown timer 0).
    std::memset(Live(0x02000205), 0xEE, 12);
    for (int c : {0, 3, 7}) *BlockAt(592 + c) = 0x41;
    EmuMapWrite8(0x02001188, 0x10);
    Request(8, 0);
    MenuRun();
    EmuMapWrite8(0x02001188, 0);
    EXPECT_EQ(std::vector<uint8_t>(Live(0x02000205), Live(0x02000205) + 13),
              (std::vector<uint8_t>{0, 3, 7, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0}));

    // Type 12 clears the sixteen party bytes.
    std::memset(Live(0x02001850), 0x41, 16);
    g_answer = {9};
    {
        TitleDecides title(3);  // the title's result (2) is the result word
        Request(12, 0x01);
        MenuRun();
    }
    EXPECT_EQ(*Live(0x02000205), 2);
    EXPECT_EQ(std::vector<uint8_t>(Live(0x02001850), Live(0x02001860)), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(*Live(0x02001860), 0);

    // Type 13 (the configuration menu's prompt, run for real): 255 on cancel, else
    // option 8 (0 as loaded).
    g_answer = {};
    Request(13, 0);
    {
        MenuKeyHold hold(0x002);
        MenuRun();
    }
    EXPECT_EQ(*Live(0x02000205), 255);
    Request(13, 0);
    {
        MenuKeyHold hold(0x001);
        MenuRun();
    }
    EXPECT_EQ(*Live(0x02000205), 0);

    // Types above 15 run no menu and answer 0.
    PendingReset();
    *Live(0x02000205) = 0xEE;
    Request(16, 0);
    EXPECT_EQ(MenuRun(), 0);
    EXPECT_EQ(FirstMenu().first, "");
    EXPECT_EQ(*Live(0x02000205), 0);
    EXPECT_EQ(EmuMapRead16(0x04000200), 0x000D);
}

TEST_F(MenuRunTest, CursorMemoryGoesBackOnlyWithTheSettingOn) {
    std::memset(Live(0x02000232), 0x33, 31);
    Request(0, 0);
    MenuRun();  // setting off: the menus start from reset cursors and keep nothing
    EXPECT_EQ(*Live(0x02000232), 0x33);
    *BlockAt(1870) = 0x40;  // cursor memory on
    MenuRun();
    EXPECT_EQ(*Live(0x02000232), 0x5A);
    EXPECT_EQ(*Live(0x02000233), 0x33) << "the rest came from work RAM";
}

}  // namespace

}  // namespace menu_entry_test

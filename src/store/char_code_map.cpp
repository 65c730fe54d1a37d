/*
 * Converts fixed-length names in one-byte codes into zero-padded UTF-8 through one process-wide
 * map. AppBuildCharMap fills that map from two constant tables, and CharCodeLookup reads it for
 * AppGameTextToUtf8, which unpacks each value into bytes. AppImportCharacterNames runs that
 * conversion over all records of a block. The map has to be built first: while it is empty, every
 * code converts to the unknown-code character. Nothing here locks the map.
 */
#include "store/char_code_map.h"

#include <cstring>

#include "store/menu_game_data.h"

namespace {

// Code 0 must stay out of the tables, because it ends a name.
struct CodePoint {
    uint8_t code;
    char32_t character;
};

// Hiragana, row by row. The katakana of the same syllable has the code one lower and
// lies 0x60 higher in Unicode.
constexpr CodePoint kHiragana[] = {
    {0x8B, U'あ'}, {0x8D, U'い'}, {0x89, U'う'}, {0x8F, U'え'}, {0x91, U'お'},
    {0x6B, U'か'}, {0x6D, U'き'}, {0x6F, U'く'}, {0x71, U'け'}, {0x73, U'こ'},
    {0x75, U'さ'}, {0x77, U'し'}, {0x79, U'す'}, {0x7B, U'せ'}, {0x7D, U'そ'},
    {0x7F, U'た'}, {0x81, U'ち'}, {0x83, U'つ'}, {0x85, U'て'}, {0x87, U'と'},
    {0x93, U'な'}, {0x95, U'に'}, {0x97, U'ぬ'}, {0x99, U'ね'}, {0x9B, U'の'},
    {0x61, U'は'}, {0x63, U'ひ'}, {0x65, U'ふ'}, {0x67, U'へ'}, {0x69, U'ほ'},
    {0x9D, U'ま'}, {0x9F, U'み'}, {0xA1, U'む'}, {0xA3, U'め'}, {0xA5, U'も'},
    {0xB1, U'や'}, {0xB3, U'ゆ'}, {0xB5, U'よ'},
    {0xA7, U'ら'}, {0xA9, U'り'}, {0xAB, U'る'}, {0xAD, U'れ'}, {0xAF, U'ろ'},
    {0xB7, U'わ'}, {0xBB, U'を'}, {0xB9, U'ん'},
    {0x2B, U'が'}, {0x2D, U'ぎ'}, {0x2F, U'ぐ'}, {0x31, U'げ'}, {0x33, U'ご'},
    {0x35, U'ざ'}, {0x37, U'じ'}, {0x39, U'ず'}, {0x3B, U'ぜ'}, {0x3D, U'ぞ'},
    {0x3F, U'だ'}, {0x41, U'ぢ'}, {0x43, U'づ'}, {0x45, U'で'}, {0x47, U'ど'},
    {0x21, U'ば'}, {0x23, U'び'}, {0x25, U'ぶ'}, {0x27, U'べ'}, {0x29, U'ぼ'},
    {0x4A, U'ぱ'}, {0x4C, U'ぴ'}, {0x4E, U'ぷ'}, {0x50, U'ぺ'}, {0x52, U'ぽ'},
    {0xBD, U'っ'}, {0xBF, U'ゃ'}, {0xC1, U'ゅ'}, {0xC3, U'ょ'},
};
// For か (0x6B, U+304B) this gives カ: code 0x6A, U+30AB.
constexpr char32_t kKatakanaShift = 0x60;

// Katakana without a hiragana entry, digits and signs (full-width but for the ellipsis).
constexpr CodePoint kOthers[] = {
    {0x48, U'ヴ'}, {0xC4, U'ァ'}, {0xC6, U'ィ'}, {0xC8, U'ゥ'}, {0xCA, U'ェ'}, {0xCC, U'ォ'},
    {0x53, U'０'}, {0x54, U'１'}, {0x55, U'２'}, {0x56, U'３'}, {0x57, U'４'},
    {0x58, U'５'}, {0x59, U'６'}, {0x5A, U'７'}, {0x5B, U'８'}, {0x5C, U'９'},
    {0xC5, U'－'}, {0xC7, U'…'}, {0xC9, U'！'}, {0xCB, U'？'},
    {0xCD, U'、'}, {0xCE, U'／'}, {0xCF, U'：'},
    {0xD0, U'「'}, {0xD1, U'」'}, {0xD2, U'。'},
    {0xD3, U'＋'}, {0xD5, U'＜'}, {0xD6, U'＞'}, {0xD7, U'・'},
    {0xFF, U'\u3000'},
};

// UTF-8 bytes of a code point, packed most significant first.
uint32_t PackUtf8(char32_t c) {
    if (c < 0x80) return c;
    if (c < 0x800) return (0xC0u | (c >> 6)) << 8 | (0x80u | (c & 0x3F));
    // The tables' characters all take this branch. あ, U+3042, splits into 0xE3, 0x81 and 0x82.
    if (c < 0x10000) return (0xE0u | (c >> 12)) << 16 | (0x80u | ((c >> 6) & 0x3F)) << 8 | (0x80u | (c & 0x3F));
    return (0xF0u | (c >> 18)) << 24 | (0x80u | ((c >> 12) & 0x3F)) << 16 | (0x80u | ((c >> 6) & 0x3F)) << 8 |
           (0x80u | (c & 0x3F));
}

constexpr int kCharacterRecordSize = 37;  // one character record of the game block
constexpr int kRecordNameOffset = 2;      // the name's 6 codes at bytes 2-7
constexpr int kNameEntrySize = 27;        // one name entry of the parameter record
constexpr int kCharacterCount = 16;

}  // namespace

std::map<uint8_t, uint32_t>& CharCodeMap() {
    static std::map<uint8_t, uint32_t> map;
    return map;
}

// Uses find, not operator[], so that an unknown code does not add an entry to the map.
uint32_t CharCodeLookup(uint8_t code) {
    const auto& map = CharCodeMap();
    auto it = map.find(code);
    return it == map.end() ? kCharCodeUnknown : it->second;
}

extern "C" {

void AppBuildCharMap() {
    auto& map = CharCodeMap();
    map.clear();
    for (const CodePoint& e : kHiragana) map.emplace(e.code, PackUtf8(e.character));
    // If a code occurred twice, emplace would keep the earlier entry, so a new table row must not
    // reuse a derived katakana code.
    for (const CodePoint& e : kHiragana) map.emplace(static_cast<uint8_t>(e.code - 1), PackUtf8(e.character + kKatakanaShift));
    for (const CodePoint& e : kOthers) map.emplace(e.code, PackUtf8(e.character));
}

void AppReleaseCharMap() { CharCodeMap().clear(); }

// The zero fill supplies the terminator, so text that takes all `length` bytes has none.
void AppGameTextToUtf8(char* destination, int length, const uint8_t* gameText) {
    if (destination == nullptr || length <= 0) return;
    std::memset(destination, 0, static_cast<size_t>(length));
    if (gameText == nullptr) return;
    int written = 0;
    for (int i = 0; i < kGameNameCodes && gameText[i] != 0; ++i) {
        uint32_t value = CharCodeLookup(gameText[i]);
        // The byte count follows from the magnitude, as a UTF-8 lead byte is never zero:
        // 0x00E38182 is above 0xFFFF but not above 0xFFFFFF, so 3 bytes.
        int bytes = value > 0xFFFFFFu ? 4 : value > 0xFFFFu ? 3 : value > 0xFFu ? 2 : 1;
        for (int k = bytes - 1; k >= 0; --k) {
            if (written >= length) return;  // the last character may be cut here
            destination[written++] = static_cast<char>(value >> (8 * k));
        }
    }
}

// Reads up to byte 562 of the block (37 * 15 + 2 + 5) and writes 432 bytes of names.
void AppImportCharacterNames(uint8_t* nameArea, uint8_t* gameBlock) {
    if (nameArea == nullptr || gameBlock == nullptr) return;
    MenuGameData* view = MenuGameData::Get();
    if (view != nullptr) view->Load(gameBlock, nullptr);
    for (int n = 0; n < kCharacterCount; ++n) {
        const uint8_t* name = gameBlock + kCharacterRecordSize * n + kRecordNameOffset;
        // Six codes of 3 bytes take 18 of the 27 bytes, so no name is cut and each ends in zeros.
        AppGameTextToUtf8(reinterpret_cast<char*>(nameArea + kNameEntrySize * n), kNameEntrySize, name);
    }
    // Comes before the release so that the view does not stay bound to the caller's block.
    if (view != nullptr) view->Load(nullptr, nullptr);
    MenuGameData::Release();
}

}  // extern "C"

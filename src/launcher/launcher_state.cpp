// The launcher's shared state and tables.
#include "launcher/launcher_state.h"

#include <QCoreApplication>
#include <QTranslator>

// Holds the launcher's two shared globals and the fixed tables that turn language ids,
// language-list rows and input ids into one another or into names. A language has two numberings,
// the game's id, which the settings store, and the row in the launcher's list;
// LanguageIdOfComboIndex and ComboIndexOfLanguageId lead from one to the other.
// LoadLauncherTranslation takes an id, finds its file name and loads that into the single
// translator, so each load replaces the last. Numbers outside a table are caught before the lookup
// and give English or null.
std::string LauncherSettingsPath;
int LauncherDisplayLanguage = 0;

namespace {

constexpr int kLanguageIdCount = 13;  // the game's message languages 0 to 12

// One row of the language list. The ids have gaps, so a row's position cannot stand in for its id.
struct LauncherLanguage {
    int id;
    const char* name;
};

// The order here must agree with kComboIndexOfLanguageId and with the manual table in
// launcher.cpp: row 5 holds id 11, so entry 11 of the index table is 5. The macro just marks a
// name for translation; the text stored is the English one.
constexpr LauncherLanguage kLanguages[kLauncherLanguageCount] = {
    {1, QT_TRANSLATE_NOOP("SettingsWidget", "English")},
    {3, QT_TRANSLATE_NOOP("SettingsWidget", "German")},
    {4, QT_TRANSLATE_NOOP("SettingsWidget", "French")},
    {5, QT_TRANSLATE_NOOP("SettingsWidget", "Italian")},
    {6, QT_TRANSLATE_NOOP("SettingsWidget", "Spanish")},
    {11, QT_TRANSLATE_NOOP("SettingsWidget", "Russian")},
    {12, QT_TRANSLATE_NOOP("SettingsWidget", "Portuguese Brazilian")},
};

// By language id; the ids without a row of their own show as English.
constexpr int kComboIndexOfLanguageId[kLanguageIdCount] = {0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 5, 6};

// By language id, not by list row. Id 0 has a file of its own although the list shows it as
// English.
constexpr const char* kTranslationNames[kLanguageIdCount] = {
    "qx7_launcher_ja", "qx7_launcher_en", "qx7_launcher_en", "qx7_launcher_de", "qx7_launcher_fr",
    "qx7_launcher_it", "qx7_launcher_es", "qx7_launcher_en", "qx7_launcher_en", "qx7_launcher_en",
    "qx7_launcher_en", "qx7_launcher_ru", "qx7_launcher_pt",
};

// The position is the input id, so entry 15, "AXIS Y -", names the left stick pushed up. Moving an
// entry would mislabel stored mappings.
constexpr const char* kInputIdNames[kInputIdCount] = {
    QT_TRANSLATE_NOOP("MappingInputWidget", "A"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "B"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "X"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "Y"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "BACK"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "GUIDE"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "START"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "LS"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "RS"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "LB"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "RB"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "UP"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "DOWN"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "LEFT"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "RIGHT"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "AXIS Y -"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "AXIS Y +"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "AXIS X -"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "AXIS X +"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "ROTATION Y -"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "ROTATION Y +"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "ROTATION X -"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "ROTATION X +"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "LT"),
    QT_TRANSLATE_NOOP("MappingInputWidget", "RT"),
};

}  // namespace

int LanguageIdOfComboIndex(int comboIndex) {
    if (comboIndex < 0 || comboIndex >= kLauncherLanguageCount) return kLanguages[0].id;
    return kLanguages[comboIndex].id;
}

// The way back is not exact for ids without a row: id 7 gives row 0, and LanguageIdOfComboIndex
// turns row 0 into id 1.
int ComboIndexOfLanguageId(int languageId) {
    if (languageId < 0 || languageId >= kLanguageIdCount) return 0;
    return kComboIndexOfLanguageId[languageId];
}

// The name is untranslated and may be null, so a caller has to check it and translate it in the
// "SettingsWidget" context.
const char* LauncherLanguageName(int comboIndex) {
    if (comboIndex < 0 || comboIndex >= kLauncherLanguageCount) return nullptr;
    return kLanguages[comboIndex].name;
}

const char* LauncherTranslationName(int languageId) {
    if (languageId < 0 || languageId >= kLanguageIdCount) return nullptr;
    return kTranslationNames[languageId];
}

QTranslator* LauncherTranslator() {
    // Never destroyed: the application may hold it installed until the very end.
    static QTranslator* translator = new QTranslator();
    return translator;
}

bool LoadLauncherTranslation(int languageId) {
    const char* name = LauncherTranslationName(languageId);
    QTranslator* translator = LauncherTranslator();
    // A load empties the translator first, so a failed one leaves the English texts; an
    // id without a file name fails the same way, on no data at all.
    const bool loaded = name ? translator->load(QString::fromLatin1(name), QCoreApplication::applicationDirPath())
                             : translator->load(static_cast<const uchar*>(nullptr), 0);
    if (loaded) QCoreApplication::installTranslator(translator);
    return loaded;
}

const char* InputIdName(int inputId) {
    if (inputId < 0 || inputId >= kInputIdCount) return nullptr;
    return kInputIdNames[inputId];
}

// What the launcher's entry and dialogs share: the settings path, the languages with
// their translation files and the one translator, the language of key names, and the
// names of the input ids.
#pragma once

#include <string>

class QTranslator;

// The path of the settings file, set once at start; every later save writes there.
extern std::string LauncherSettingsPath;

// The language id whose key names the mapping rows show; 0 until the settings dialog
// first loads the settings.
extern int LauncherDisplayLanguage;

// ---- languages --------------------------------------------------------------------------

// The languages the launcher offers, in the order of its language list.
inline constexpr int kLauncherLanguageCount = 7;

// The language id of a language-list index; an index outside the list gives English.
int LanguageIdOfComboIndex(int comboIndex);
// The language-list index that shows a language id: the offered languages their own
// row, every other id (the game's other languages, and anything outside 0 to 12) the
// English row.
int ComboIndexOfLanguageId(int languageId);
// The English name of a language-list entry, the source text of its translation.
const char* LauncherLanguageName(int comboIndex);

// The base name of the translation file of a language id 0 to 12; null for any other id.
const char* LauncherTranslationName(int languageId);

// The application's one translator, made on first use and kept for the whole run.
QTranslator* LauncherTranslator();
// Loads the translation of the language id from the launcher's own folder into the
// translator and installs it when the load succeeded. A missing file leaves the texts in
// English. True when a translation was loaded.
bool LoadLauncherTranslation(int languageId);

// ---- input ids ----------------------------------------------------------------------------

// The 25 inputs of a mapping record: 0 to 14 the controller buttons, 15 to 24 axis
// directions.
inline constexpr int kInputIdCount = 25;
// The name of an input id as a controller row shows it (the source text of its
// translation); null outside 0 to 24.
const char* InputIdName(int inputId);

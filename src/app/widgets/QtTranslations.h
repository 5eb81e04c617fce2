#pragma once

namespace zarn {

// Puts Qt's own texts (the buttons of message boxes, the file chooser's
// labels, the dates and sizes it shows) in the interface language: Russian
// from the translations Qt installs beside itself, English as Qt is built.
// Windows already open follow at once. False when Russian is asked and no translation is there;
// Qt's texts then stay English.
bool useQtTranslations(bool russian);

} // namespace zarn

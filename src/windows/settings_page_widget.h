#pragma once

#include <QWidget>
#include <memory>

#include "text/codepage.h"
#include "writing/save_settings.h"

namespace Ui {
class SettingsPage;
}

namespace pellimore {

class NameTemplateField;

// The "Settings" page: where a save writes ("Replace source" or the save folder with its
// sub-folders), the file name template, the zip name, the working code page and the page of ANSI
// saves.
class SettingsPageWidget : public QWidget {
  Q_OBJECT

 public:
  // page: the working code page of the template text, which may change while the page lives.
  SettingsPageWidget(const CodePage& page, QWidget* parent);
  ~SettingsPageWidget() override;

  Ui::SettingsPage& controls() { return *m_ui; }
  NameTemplateField* templateField() const { return m_templateField; }

  // The save settings but the "Zip" box, which sits beside the code-page box.
  void ShowSaveSettings(const SaveSettings& settings);
  void ReadSaveSettings(SaveSettings& settings) const;
  // The save-folder controls are enabled exactly in "Save to dir:" mode.
  void ShowSaveControls(const SaveSettings& settings);
  // The working code page and the single-byte page of ANSI saves chosen in their lists, and the
  // lists' names in the chosen language.
  void ShowWorkingCodePage(int number, int ansiSavePage);
  void ShowTexts();

 signals:
  // The "..." button of the save folder.
  void chooseFolderRequested();
  // "Replace source" or "Save to dir:" clicked.
  void saveModeClicked();
  void workingCodePageChosen(int number);
  void ansiSavePageChosen(int number);

 private:
  // The name of a Windows single-byte code page in the user's language.
  static QString CodePageCaption(int number);

  const CodePage& m_page;
  std::unique_ptr<Ui::SettingsPage> m_ui;
  NameTemplateField* m_templateField = nullptr;
};

}  // namespace pellimore

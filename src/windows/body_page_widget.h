#pragma once

#include <QWidget>
#include <memory>

#include "reading/header_record.h"
#include "text/charset.h"
#include "text/codepage.h"

class QPlainTextEdit;

namespace Ui {
class BodyPage;
}

namespace pellimore {

// The "Body" page: the open book's annotation (Memo3) and body text (Memo2), and "Load Body".
class BodyPageWidget : public QWidget {
  Q_OBJECT

 public:
  // page: the working code page of the record's texts, which may change while the page lives.
  BodyPageWidget(const CodePage& page, QWidget* parent);
  ~BodyPageWidget() override;

  Ui::BodyPage& controls() { return *m_ui; }
  QPlainTextEdit* annotation() const;

  void ShowBody(const HeaderRecord& header);
  // Takes back only the memos the user changed, so the bytes of untouched ones stay exact.
  void ReadBody(HeaderRecord& header) const;
  void SetFieldsFont(const QFont& font, CharsetId charset);

 signals:
  // "Load Body" (SpeedButton3).
  void loadBodyRequested();

 private:
  const CodePage& m_page;
  std::unique_ptr<Ui::BodyPage> m_ui;
};

}  // namespace pellimore

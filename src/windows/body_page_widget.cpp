/*
 * Shows the record's two memos as editable text and writes back only the ones the user edited.
 * ShowBody converts the record's bytes through the working code page and clears each memo's
 * modified flag. ReadBody relies on that flag, so only edits made after the last ShowBody count.
 * The code page is held by reference, so each conversion uses whatever page is current at the time
 * of the call.
 */
#include "windows/body_page_widget.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include "ui_body_page.h"
#include "windows/program_icon.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

// Memos show LF line ends; the record holds CR LF.
QString MemoText(const CodePage& page, std::string_view bytes) {
  QString text = WorkingToQString(page, bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // This runs after the CR LF pass, so a pair becomes one LF, not two. A lone CR also becomes LF:
  // "a\rb" shows as "a\nb" and, if edited, goes back as "a\r\nb".
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

HeaderText MemoBytes(const CodePage& page, const QPlainTextEdit* memo) {
  QString text = memo->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return QStringToHeaderText(page, text);
}

}  // namespace

BodyPageWidget::BodyPageWidget(const CodePage& page, QWidget* parent)
    : QWidget(parent), m_page(page), m_ui(std::make_unique<Ui::BodyPage>()) {
  m_ui->setupUi(this);
  m_ui->Splitter1->setSizes({177, 400});
  m_ui->Splitter1->setStretchFactor(1, 1);
  m_ui->SpeedButton3->setIcon(WindowIcon("load-body"));
  connect(m_ui->SpeedButton3, &QToolButton::clicked, this, &BodyPageWidget::loadBodyRequested);
}

BodyPageWidget::~BodyPageWidget() = default;

QPlainTextEdit* BodyPageWidget::annotation() const { return m_ui->Memo3; }

void BodyPageWidget::ShowBody(const HeaderRecord& header) {
  for (const auto& [memo, bytes] :
       {std::pair{m_ui->Memo3, &header.Memo3}, std::pair{m_ui->Memo2, &header.Memo2}}) {
    memo->setPlainText(MemoText(m_page, *bytes));
    // Cleared so that ReadBody treats only later user edits as changes, not the text just loaded.
    memo->document()->setModified(false);
  }
}

void BodyPageWidget::ReadBody(HeaderRecord& header) const {
  if (m_ui->Memo3->document()->isModified()) header.Memo3 = MemoBytes(m_page, m_ui->Memo3);
  if (m_ui->Memo2->document()->isModified()) header.Memo2 = MemoBytes(m_page, m_ui->Memo2);
}

void BodyPageWidget::SetFieldsFont(const QFont& font, CharsetId charset) {
  for (QPlainTextEdit* memo : {m_ui->Memo3, m_ui->Memo2}) {
    memo->setFont(font);
    // The charset is kept as a plain int property on each memo; both memos always get the same
    // font and charset.
    memo->setProperty("fontCharset", static_cast<int>(charset));
  }
}

}  // namespace pellimore

/*
 * Builds the template row of the file name group from a radio button, a line edit, a Latin check
 * box and an example label in a 2×2 grid. Every edit of the text, toggle of the box, setTemplate
 * or setExampleMaker goes through refreshExample, which asks the maker for the label's text.
 * Without a maker the label stays empty. Captions are set again on each language change.
 */
#include "windows/name_template_field.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace pellimore {

NameTemplateField::NameTemplateField(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NameTemplateField"));
  m_choice = new QRadioButton(this);
  m_choice->setObjectName(QStringLiteral("RadioButtonTemplate"));
  m_text = new QLineEdit(this);
  m_text->setObjectName(QStringLiteral("E_NameTemplate"));
  m_latin = new QCheckBox(this);
  m_latin->setObjectName(QStringLiteral("ChBTemplateLatin"));
  m_example = new QLabel(this);
  m_example->setObjectName(QStringLiteral("LabelTemplateExample"));
  // Plain text, so whatever the maker returns is shown literally.
  m_example->setTextFormat(Qt::PlainText);
  m_example->setWordWrap(true);

  // Translated through tr(); the language files of the older controls leave them alone.
  for (QWidget* named :
       {static_cast<QWidget*>(m_choice), static_cast<QWidget*>(m_latin), static_cast<QWidget*>(m_example)})
    named->setProperty("notLocalised", true);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setHorizontalSpacing(4);
  layout->setVerticalSpacing(2);
  layout->addWidget(m_choice, 0, 0);
  layout->addWidget(m_text, 0, 1);
  layout->addWidget(m_latin, 1, 0);
  layout->addWidget(m_example, 1, 1);
  // Column 1 takes the spare width, for the text field and the example.
  layout->setColumnStretch(1, 1);

  ShowTexts();
  // These connections keep the example live while the user types or toggles.
  connect(m_text, &QLineEdit::textChanged, this, &NameTemplateField::refreshExample);
  connect(m_latin, &QCheckBox::toggled, this, &NameTemplateField::refreshExample);
}

void NameTemplateField::setTemplate(const QString& text, bool latin) {
  m_text->setText(text);
  m_latin->setChecked(latin);
  // Refreshed explicitly as well, because the signals do not fire when neither value changed.
  refreshExample();
}

QString NameTemplateField::templateText() const { return m_text->text(); }

bool NameTemplateField::latin() const { return m_latin->isChecked(); }

void NameTemplateField::setExampleMaker(ExampleMaker maker) {
  m_maker = std::move(maker);
  refreshExample();
}

void NameTemplateField::refreshExample() {
  // No maker means an empty example.
  m_example->setText(m_maker ? m_maker(m_text->text(), m_latin->isChecked()) : QString());
}

void NameTemplateField::ShowTexts() {
  m_choice->setText(tr("Template:"));
  m_text->setToolTip(
      tr("Folders and name from the header: {author}, {authors}, {title}, {series}, {number} or {number:02}, "
         "{genre}, {lang}, {year}; \"/\" starts a folder. Empty fields drop out with their separators."));
  m_latin->setText(tr("Latin letters"));
}

void NameTemplateField::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    ShowTexts();
    // The example is rebuilt along with the captions.
    refreshExample();
  }
}

}  // namespace pellimore

/*
 * Builds the About dialog: a raised panel with the program icon to the left of two rows of labels,
 * the product name and the version, and below it a default OK button that accepts the dialog.
 * Under the modern Windows look the dialog and its containers are tinted. The dialog ends at a
 * fixed size, so the user cannot resize it.
 */
#include "windows/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "pellimore_version.h"
#include "windows/modern_look.h"
#include "windows/program_icon.h"

namespace pellimore {

namespace {

// Each label gets an object name so that it can be looked up by name.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(tr("About"));
  auto* layout = new QVBoxLayout(this);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  auto* grid = new QGridLayout(panel);
  auto* icon = AddLabel(panel, "ProgramIcon", QString());
  icon->setPixmap(ProgramIcon().pixmap(33, 33));
  icon->setFixedSize(33, 33);
  // The icon spans rows 0 and 1 of column 0, aligned to the top, so both text rows sit to its
  // right.
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(AddLabel(panel, "LabelProductName", tr("Product Name :")), 0, 1);
  grid->addWidget(AddLabel(panel, "ProductName", QStringLiteral("Pellimore")), 0, 2);
  grid->addWidget(AddLabel(panel, "LabelVersion", tr("Version :")), 1, 1);
  grid->addWidget(AddLabel(panel, "Version", QLatin1String(kPellimoreVersion)), 1, 2);
  layout->addWidget(panel);

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  // As the default button, OK also answers Enter; Esc accepts too, through the overridden reject.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);

  if (IsModernWindows()) {
    Tint(this);
    TintContainers(this);
  }
  // Set after the layout and the tint, this size is the one the dialog keeps.
  setFixedSize(298, 206);
}

}  // namespace pellimore

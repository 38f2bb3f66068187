#include "windows/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "windows/desktop_services.h"
#include "windows/modern_look.h"
#include "windows/program_icon.h"

namespace pellimore {

namespace {

constexpr const char* kWebAddress = "github.com/pellimore/pellimore";
constexpr const char* kVersion = "1.1.0 beta";

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

QString TAboutBox::LinkAddress() { return QStringLiteral("http://") + QLatin1String(kWebAddress); }

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(this);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  auto* grid = new QGridLayout(panel);
  auto* icon = AddLabel(panel, "ProgramIcon", QString());
  icon->setPixmap(ProgramIcon().pixmap(33, 33));
  icon->setFixedSize(33, 33);
  grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(AddLabel(panel, "LabelProductName", QStringLiteral("Product Name :")), 0, 1);
  grid->addWidget(AddLabel(panel, "ProductName", QStringLiteral("Pellimore")), 0, 2);
  grid->addWidget(AddLabel(panel, "LabelVersion", QStringLiteral("Version :")), 1, 1);
  grid->addWidget(AddLabel(panel, "Version", QLatin1String(kVersion)), 1, 2);
  grid->addWidget(AddLabel(panel, "LabelWeb", QStringLiteral("Web :")), 2, 1);
  m_link = AddLabel(panel, "ASLink1",
                    QStringLiteral("<a href=\"%1\" style=\"color: blue\">%2</a>")
                        .arg(LinkAddress(), QLatin1String(kWebAddress)));
  m_link->setCursor(Qt::PointingHandCursor);
  m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(m_link, &QLabel::linkActivated, this, [] { OpenWithDesktop(QUrl(LinkAddress())); });
  grid->addWidget(m_link, 2, 2);
  layout->addWidget(panel);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);

  if (IsModernWindows()) {
    Tint(this);
    TintContainers(this);
  }
  setFixedSize(298, 206);
}

}  // namespace pellimore

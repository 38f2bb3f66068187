#include <QApplication>
#include <QTest>

#include "window_test_support.h"

// Runs every registered window test class on the offscreen platform. Each window is made on a
// platform of the test's own (MakeWindow), whatever the machine's locale.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Pellimore"));

  int failures = 0;
  for (const auto& factory : pellimore::test::TestClasses()) {
    const std::unique_ptr<QObject> tests = factory();
    failures += QTest::qExec(tests.get(), argc, argv);
  }
  return failures == 0 ? 0 : 1;
}

/*
 * Checks the main form's status bar at an 880 px window: the five panel labels must run left to
 * right without overlap, stay inside the bar and show their whole texts. ShowWithName writes a
 * one-register list, builds and shows the form with a long activity, then resizes it. Each test
 * then compares panel texts and geometry.
 */
#include "support/MainFormFixture.h"

#include <QStatusBar>
#include <QTest>

namespace {

using namespace Qt::Literals::StringLiterals;

class StatusBarTest : public TMainFormTest
{
protected:
    // The window at its minimum size with the register's name, a long
    // activity and a factory number shown.
    void ShowWithName(const QString &name)
    {
        // The list is written before NewForm, so the new form starts with this one register.
        ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(name)}));
        NewForm();
        Form->SetActivity(u"  Запись параметров в ККТ ..."_s);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Form->resize(880, 700); // the window's own size
        // Lets the resize, and the layout it triggers, take effect before any geometry is read.
        QApplication::processEvents();
        ASSERT_EQ(Form->width(), 880);
    }

    QLabel *PanelLabel(int index) const { return Find<QLabel>(u"StatusPanel%1"_s.arg(index)); }

    static bool TextFits(const QLabel *panel)
    {
        // A text counts as whole when its pixel width is no more than the label's width inside its
        // margins.
        return panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width();
    }

    void ExpectNoOverlapAndWholeTexts()
    {
        const QStatusBar *bar = Form->statusBar();
        // right is the first x past the previous panel, so each panel's left edge must be at or
        // beyond it.
        int right = 0;
        for (int i = 0; i < 5; ++i) {
            const QRect panel = PanelLabel(i)->geometry();
            EXPECT_GE(panel.left(), right) << "panel " << i << " overlaps the one before";
            // bottomRight minus topLeft is the label's own bottom-right corner in its coordinates.
            // Mapped into the bar, it is compared with the bar's width.
            EXPECT_LE(PanelLabel(i)->mapTo(bar, panel.bottomRight() - panel.topLeft()).x(), bar->width()) << "panel " << i << " leaves the window";
            EXPECT_TRUE(TextFits(PanelLabel(i))) << "panel " << i << ": " << PanelLabel(i)->text().toStdString();
            right = panel.right() + 1;
        }
    }
};

TEST_F(StatusBarTest, TheNameOfTheRunScriptIsShownWhole)
{
    ShowWithName(u"Стенд (zorv740-emulator)"_s);
    ExpectNoOverlapAndWholeTexts();
    EXPECT_EQ(Panel(0), u"       Стенд (zorv740-emulator)"_s);
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  07400012345678"_s);
    // The indicator lies on the leading spaces, before the name.
    const QLabel *indicator = Find<QLabel>(u"ConnectedImage"_s);
    // The indicator's right edge may reach no further than the width of the seven leading spaces,
    // measured from where the label's text starts.
    EXPECT_LE(indicator->geometry().right(),
              PanelLabel(0)->contentsRect().left() + PanelLabel(0)->fontMetrics().horizontalAdvance(u"       "_s));
}

TEST_F(StatusBarTest, ALongNameGivesWayToTheOtherPanels)
{
    const QString name = u"Касса самообслуживания № 12 у входа в торговый зал со стороны парковки"_s;
    ShowWithName(name);
    ExpectNoOverlapAndWholeTexts();
    EXPECT_TRUE(Panel(0).startsWith(u"       Касса"_s));
    // A cut name ends in an ellipsis, while the tooltip keeps it whole.
    EXPECT_TRUE(Panel(0).endsWith(u"…"_s));
    EXPECT_EQ(PanelLabel(0)->toolTip(), name);
    EXPECT_EQ(Panel(3), u"  Запись параметров в ККТ ..."_s);

    // A wider window gives the name its room again, up to 500 px.
    Form->resize(1600, 700);
    QApplication::processEvents();
    EXPECT_EQ(PanelLabel(0)->width(), 500);
    ExpectNoOverlapAndWholeTexts();
}

} // namespace

/*
 * Lists the screenshot scenes of the service pages. Each entry names a picture, gives the
 * navigation tag to select, and may give a preparation step that fills the page through its
 * widgets' object names. Every step here returns nullptr, so the main window is rendered. Entries
 * without a step show the page just as it was selected.
 */
#include "app/tools/Shots.h"

#include "app/MainForm.h"
#include "protocol/TcpClient.h"
#include "service/ui/ServicePage.h"
#include "shell/TransferMeter.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fills a line edit found by object name. A missing edit is skipped silently, unlike ClickButton,
// which prints the missing name.
void Type(TMainForm &form, const QString &field, const QString &text)
{
    if (auto *edit = form.findChild<QLineEdit *>(field))
        edit->setText(text);
}

} // namespace

QList<TShot> ServiceShots()
{
    return {
        {u"service"_s, ptService,
         [](TShotRig &rig) {
             ClickButton(rig.Form, u"ServKktNumReadButton"_s);
             ClickButton(rig.Form, u"ServKktMacReadButton"_s);
             // Paths are appended straight onto the scratch directory, which already ends with a
             // separator.
             Type(rig.Form, u"FwUpdateFilenameEdit"_s, rig.WorkDir + u"firmware/740RU300.bin"_s);
             Type(rig.Form, u"LogoFilenameEdit"_s, rig.WorkDir + u"ilogo.bmp"_s);
             return nullptr;
         }},
        // The layout a factory-mode start shows, with a number typed in.
        {u"service-factory"_s, ptService,
         [](TShotRig &rig) {
             auto *page = rig.Form.findChild<TServicePage *>(u"Page_Service"_s);
             // The layout is switched first and the fields are filled after it, so the typed
             // values are what the picture shows in this layout.
             page->ApplyFactoryModeLayout(true);
             Type(rig.Form, u"FwWiFiUpdateFilename1Edit"_s, rig.WorkDir + u"8266WFB1.bin"_s);
             Type(rig.Form, u"FwWiFiUpdateFilename2Edit"_s, rig.WorkDir + u"8266WFB2.bin"_s);
             Type(rig.Form, u"LogoFilenameEdit"_s, rig.WorkDir + u"ilogo.bmp"_s);
             Type(rig.Form, u"FactKktNumEdit"_s, u"07400012345679"_s);
             return nullptr;
         }},
        // A firmware upload under way: the bar as the transport's reports
        // make it, 45 % of the frame out after 0.4 s, in the image's bytes.
        {u"firmware-upload"_s, ptService,
         [](TShotRig &rig) {
             Type(rig.Form, u"FwUpdateFilenameEdit"_s, rig.WorkDir + u"firmware/740RU300.bin"_s);
             // Frame is qint64 because Frame * 45 / 100 passes through 2,415,923,550, which is
             // above the 32-bit int range; the result is 24,159,235. The first Sent reports one
             // piece at time 0 and the second the 45 % point at 400. View(400) reads the meter at
             // that same moment.
             constexpr qint64 Frame = 53'687'190;
             TTransferMeter meter;
             meter.SetFiles({40 * 1024 * 1024});
             meter.Sent(TTcpClient::PieceSize, Frame, 0);
             meter.Sent(Frame * 45 / 100, Frame, 400);
             rig.Form.SetActivity(u"  Загрузка файла (~1-2 мин.) ... 40,0 МБ"_s);
             rig.Form.ShowTransfer(meter.View(400));
             return nullptr;
         }},
        {u"fn-service"_s, ptFnService, nullptr},
        {u"close-fn"_s, ptFnService,
         [](TShotRig &rig) {
             ClickButton(rig.Form, u"CloseFnLinkButton"_s);
             return nullptr;
         }},
        {u"other"_s, ptOther, nullptr},
    };
}

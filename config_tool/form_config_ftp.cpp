/*
 * Builds the transfer window around a ConfigFtp made from the settings, and lets it show itself
 * modally.
 */
#include "form_config_ftp.h"

TFormConfigFtp::TFormConfigFtp(FtpSettings settings, QWidget* mainWindow)
    : TFormFtp(std::make_unique<ConfigFtp>(std::move(settings)), mainWindow)
{
    setObjectName(QStringLiteral("FormConfigFtp"));
    Ftp().SetShowModal([this] { return ShowModal(); });
}

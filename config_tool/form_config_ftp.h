#pragma once

#include "config_ftp.h"
#include "wizard/form_ftp.h"

// The tool's file operations (ConfigFtp) behind the transfer window.
class TFormConfigFtp : public TFormFtp
{
    Q_OBJECT

public:
    TFormConfigFtp(FtpSettings settings, QWidget* mainWindow);

    ConfigFtp& Ftp() { return static_cast<ConfigFtp&>(Nmftp1()); }
};

#pragma once

#include "app/tfrmmodelo.h"
#include "platform/dateedit.h"

class QButtonGroup;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

// Writes the state tax declaration file for a period.
class TfrmGerarDIEF : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmGerarDIEF(QWidget *owner = nullptr);

    platform::DateEdit *edtDt1 = nullptr;
    platform::DateEdit *edtDt2 = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QButtonGroup *rgTipoDIEF = nullptr;
    QButtonGroup *rgFinalidade = nullptr;
    QButtonGroup *rgMotivo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // The code of the reason chosen; the last one when none is.
    QString MotivoDeclaracao();
    void btnGerarClick();
    void btnSairClick();

private:
    QString m_reason = QStringLiteral("01");
};

#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QLabel;
class QPushButton;

// The bank accounts whose statements the company keeps: a right click on the
// list opens the bank register or the chosen account's statement.
class TfrmExtratoBancario : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmExtratoBancario(QWidget *owner = nullptr);

    QLabel *lblCaption = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryBanco = nullptr;
    QAction *CadBanco = nullptr;
    QAction *OpLancExtratoBancario = nullptr;

    void FormActivate();
    void OpLancExtratoBancarioExecute();
    void btnSairClick();

protected:
    bool event(QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    QAction *mainWindowItem(const char *command, const QString &caption);
};

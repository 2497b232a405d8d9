#pragma once

#include "app/tfrmmodelo.h"

class QPlainTextEdit;
class QPushButton;

// The SQL console: the administrator's statement, sent to the server as typed.
// Only user 1 runs statements here.
class TfrmExecutor : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmExecutor(QWidget *owner = nullptr);

    QPushButton *Button1 = nullptr; // Executar
    QPushButton *Button3 = nullptr; // Limpar
    QPushButton *Button2 = nullptr; // Sair
    QPlainTextEdit *Memo1 = nullptr;

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};

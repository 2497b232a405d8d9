#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QPushButton;

// The indicators view: the outside site's picture of the economic indicators
// (the dollar among them), in a page written beside the program and shown by
// the desktop's browser.
class TfrmDolar : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmDolar(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QLabel *lblPagina = nullptr;

    // Where the page is written: Mapa.html in the program's folder.
    static QString pagePath();
    // The page's one line for the site's home page (ending with "/").
    static QString pageLine(const QString &site);

    void btnSairClick();

private:
    void FormCreate();
};

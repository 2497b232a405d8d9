#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QMenu;
class QPushButton;

// The started production orders, newest first; finishing one puts its lot's
// products into stock.
class TfrmFinalizaOS : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmFinalizaOS(QWidget *owner = nullptr);

    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *FinalizarOS1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryOS = nullptr;

    void FinalizarOS1Click();
    void btnSairClick();
};

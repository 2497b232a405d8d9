#pragma once

#include <QtGlobal>

#include <functional>

// What the receipt window hands to its receipt search (platform::OpenWindowWith):
// where a picked receipt goes, to be changed or to be settled.
struct ReceiptPick
{
    std::function<void(qint64 codrecibo, bool toSettle)> open;
};

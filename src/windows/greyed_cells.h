// Cells that grey out with their view: a disabled view draws every cell on
// the view's own disabled background with the disabled text colour, as the
// headers and the other disabled controls are drawn, instead of keeping the
// background and text colours the cells were given.
#pragma once

#include <QStyledItemDelegate>

namespace windows {

class GreyedCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace windows

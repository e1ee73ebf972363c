// The list box (page_list.h): its rows, highlighted row and scroll bar are the procedure's.
#include <QTreeWidget>
#include <algorithm>

#include "platform/ui/qt/page_list.h"
#include "platform/ui/qt/qt_control.h"
#include "platform/ui/qt/qt_text.h"

namespace ui::qt {
namespace {

// Hands the list box to a PageList, which keeps its rows, highlighted row and scroll thumb; this
// adapter only routes properties to it.
class ListAdapter : public ControlAdapter {
 public:
  using ControlAdapter::ControlAdapter;

  QWidget* make(const ControlDef& d, QWidget* parent) override {
    ControlHost& host = host_;
    const int id = id_;
    list_ = new PageList(
        d,
        [&host, id](Event ev) {
          ev.control = id;
          host.send(std::move(ev));
        },
        parent);
    list_->tree()->setProperty(kIdProp, id_);
    // Wide enough for its columns as the list made them; one that scrolls sideways only for
    // those that stay put.
    int width = 0;
    // Example: columns of 80 and 60 pixels with hscroll off give 140 + 24 = 164, raised to the 200
    // floor; with hscroll on, only fixed columns count.
    for (std::size_t i = 0; i < d.columns.size(); ++i)
      if (!d.hscroll || d.columns[i].fixed) width += list_->tree()->columnWidth(static_cast<int>(i));
    list_->setMinimumWidth(std::max(width + 24, 200));
    return list_;
  }
  void set(const std::string&, long long) override {}  // the highlighted row is Selected
  // The text of the current row's first column, or empty when no row is current.
  std::string get() const override {
    const QTreeWidgetItem* it = list_->tree()->currentItem();
    return it ? toU8(it->text(0)) : std::string();
  }
  void setRows(const std::vector<ListRow>& rows) override { list_->setRows(rows); }
  bool apply(const PropChange& ch) override {
    // Numbers arrive as long long and are cut to int for the list.
    const int n = static_cast<int>(ch.number);
    switch (ch.prop) {
      case Prop::Selected: list_->setSelected(n); return true;
      case Prop::VScroll: list_->setScrollBar(n != 0); return true;
      case Prop::VScrollPos: list_->setThumb(n); return true;
      case Prop::HScroll:
        // Any non-zero value means a sideways scroll bar as needed; zero means never.
        list_->tree()->setHorizontalScrollBarPolicy(n ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        return true;
      default: return ControlAdapter::apply(ch);
    }
  }
  std::optional<PropValue> read(Prop p) const override {
    auto number = [](long long n) { return PropValue{{}, n}; };
    switch (p) {
      case Prop::Selected: return number(list_->selected());
      case Prop::Items: return number(list_->items());
      case Prop::VScroll: return number(list_->scrollBar() ? 1 : 0);
      case Prop::VScrollPos: return number(list_->thumb());
      // Reads 1 for any policy but AlwaysOff, so it matches what apply sets.
      case Prop::HScroll: return number(list_->tree()->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ? 1 : 0);
      case Prop::MouseRow: return number(list_->mouseRow());
      default: return ControlAdapter::read(p);
    }
  }

 private:
  PageList* list_ = nullptr;
};

}  // namespace

std::unique_ptr<ControlAdapter> listAdapter(ControlHost& host, int id) {
  return std::make_unique<ListAdapter>(host, id);
}

}  // namespace ui::qt

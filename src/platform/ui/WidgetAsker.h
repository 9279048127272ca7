#pragma once

#include "platform/ui/Asker.h"

namespace quarvo::ui {

// Shows boxes as real modal message boxes.
class WidgetAsker : public Asker {
public:
    ModalResult ask(const Box& box) override;
};

}  // namespace quarvo::ui

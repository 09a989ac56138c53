#error "Widget headers are not allowed in a logic library; move this code to the widget layer."

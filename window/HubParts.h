#pragma once

#include "ui/AccessiblePart.h"

#include <array>
#include <memory>
#include <vector>

// The hub's painted parts as the accessibility interface sees them, grouped and ordered as the
// eye reads the window: the header's buttons, the sidebar, the list and its rows, the status line.
// Each group paints nothing, so parts moving inside it never ask the window for a frame.
struct HubParts
{
    struct Row
    {
        hubui::AccessiblePart row{ juce::AccessibilityRole::listItem };
        hubui::AccessiblePart progress{ juce::AccessibilityRole::progressBar };
        // One per row button action: Open, Install or Update, "···", Copy script, What's new.
        std::array<hubui::AccessiblePart, 5> buttons{ { hubui::AccessiblePart{ juce::AccessibilityRole::button },
                                                        hubui::AccessiblePart{ juce::AccessibilityRole::button },
                                                        hubui::AccessiblePart{ juce::AccessibilityRole::button },
                                                        hubui::AccessiblePart{ juce::AccessibilityRole::button },
                                                        hubui::AccessiblePart{ juce::AccessibilityRole::button } } };
    };

    hubui::AccessiblePart toolbar{ juce::AccessibilityRole::group };
    hubui::AccessiblePart check{ juce::AccessibilityRole::button };
    hubui::AccessiblePart updateAll{ juce::AccessibilityRole::button };

    hubui::AccessiblePart sidebar{ juce::AccessibilityRole::group };
    std::array<hubui::AccessiblePart, 4> tabs{ { hubui::AccessiblePart{ juce::AccessibilityRole::radioButton },
                                                 hubui::AccessiblePart{ juce::AccessibilityRole::radioButton },
                                                 hubui::AccessiblePart{ juce::AccessibilityRole::radioButton },
                                                 hubui::AccessiblePart{ juce::AccessibilityRole::radioButton } } };
    hubui::AccessiblePart audioUnits{ juce::AccessibilityRole::hyperlink };
    hubui::AccessiblePart hubLine{ juce::AccessibilityRole::staticText };

    hubui::AccessiblePart list{ juce::AccessibilityRole::list };
    std::vector<std::unique_ptr<Row>> rows; // one per catalogue item

    hubui::AccessiblePart status{ juce::AccessibilityRole::staticText };
};

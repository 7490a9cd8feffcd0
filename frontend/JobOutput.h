// A finished job in the console: its result in "Output" lines or its failure in an "Error" line with the reason
// and the call stack, then a blank line and the prompt, with what the user typed meanwhile put back.
#pragma once

#include <functional>

#include "FrontEndPorts.h"

class TQuorbexObject;

// The console's line classes.
extern const String PromptClass;  // "Prompt"
extern const String OutputClass;  // "Output"
extern const String ErrorClass;   // "Error"
// Reasons and call stacks are wrapped at this width.
constexpr int32_t FailureWrapWidth = 80;

// "Call stack: " and the node names joined by ", "; empty for no names.
String CallStackText(const std::vector<String>& ANames);

// Prints AResult (borrowed) as one output block. The prompt line, the caret and the selection within it are kept
// and put back on the new prompt line; a value that is no failure goes to AShowResult after its text. An exception
// while printing still closes the block (blank line, prompt, typed text back) and then passes on.
void PrintJobResult(IConsole& AConsole, const TQuorbexObject* AResult, const TFormatOptions& AOptions,
                    const std::function<void(const TQuorbexObject*)>& AShowResult = nullptr);

// The renderers below whole lines of a topic page: inline markup, the values of evaluated examples, prerendered
// sounds, and the tables a topic draws with box-drawing characters.
#pragma once

#include <vector>

#include "QBDocHtml.h"

// The text split at every CR LF, empty pieces kept (an empty text is one empty piece).
std::vector<String> SplitAtCrLf(StringView AText);

// The HTML of inline markup: code spans, doubled backticks, links to topic pages or addresses, & < > as entities;
// a result of one symbol gets U+FE0E. EDocException "Syntax error in "%s"." (the topic) for a code span or link
// still open at the end; a link's topic must have an archive.
String InlineToHtml(const TTopicPageContext& AContext, StringView ASource);

// Evaluates the example's code with the page's kernel (made on first use) and adds its value's HTML: a picture or
// a sound file, a definition list or grid table (hidden examples), paragraphs (hidden) or an output block.
void RenderValueBlock(TTopicPageContext& AContext, const String& ACode, bool AHidden);

// The page's table id, which it gives up: the value of the setting "id", removed; false without one.
bool TakeTableId(TTopicPageContext& AContext, String& AId);

// The recording of a ">>!" example copied from the "prerendered" folder, or reported missing to the host.
void PrerenderedAudio(TTopicPageContext& AContext, const String& ACode);

// The box-drawing table whose first line is AStartLine (from 0): its lines lose their common indentation in
// Lines, its HTML goes to Output, and TableConsumed and TableLastLine say which lines it took.
void BoxTableToHtml(TTopicPageContext& AContext, int32_t AStartLine);

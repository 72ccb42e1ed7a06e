#pragma once
// The text of a plain-text box, exactly as the box holds it.

#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>

namespace mekanor::forms {

// Lines separated by "\n", every other character as typed. toPlainText() would turn no-break
// spaces into blanks and line separators (U+2028) into line breaks; the document's raw text
// keeps them and separates its lines (blocks) with U+2029 alone. setPlainText() and
// QTextCursor::insertText() already keep both, so writing needs nothing of its own.
inline QString exactPlainText(const QPlainTextEdit& box) {
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

}  // namespace mekanor::forms

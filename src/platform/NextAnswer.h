// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <optional>
#include <utility>

// Where the program asks the user something (a message box, a file chooser,
// the keys held at launch), a test can give the answer ahead: the next
// question takes it and shows nothing, and what was asked is kept for the
// test to read. With no answer given, the user is asked as usual.
//
// The code that asks:   if (auto given = Next().Take(question)) use *given; else ask.
// A test:               Next().Set(answer); ...; Next().Asked()
struct NoQuestion
{
};

template <typename Answer, typename Question = NoQuestion>
class NextAnswer
{
public:
    // The answer for the next question; answers given earlier are taken first.
    void Set(Answer answer) { mAnswers.append(std::move(answer)); }

    // The answer given ahead, if any (the question is then kept in Asked());
    // none means the user is to be asked.
    std::optional<Answer> Take(Question question = Question())
    {
        if (mAnswers.isEmpty())
            return std::nullopt;
        mAsked.append(std::move(question));
        return mAnswers.takeFirst();
    }

    // The questions answered ahead, oldest first.
    const QList<Question> &Asked() const { return mAsked; }
    // Answers given and not taken yet.
    qsizetype Pending() const { return mAnswers.size(); }

    void Reset()
    {
        mAnswers.clear();
        mAsked.clear();
    }

private:
    QList<Answer> mAnswers;
    QList<Question> mAsked;
};

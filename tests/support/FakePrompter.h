#pragma once

#include "Prompter.h"

#include <deque>
#include <string>
#include <vector>

// Answers questions from queues set up by the test and records what was asked.
struct FakePrompter : picturon::Prompter {
    std::deque<bool> confirmAnswers;
    std::deque<std::string> inputAnswers;
    std::deque<std::string> listAnswers;
    std::vector<std::string> asked;
    std::vector<std::string> titles; // of the questions that name what they ask
    std::vector<std::vector<std::string>> listsOffered;
    // Holds only the index given to the last ChooseFromListAt call; ChooseFromList on its own
    // leaves it unchanged.
    std::size_t preselected = 0;

    std::string ChooseFromListAt(const std::string& title, const std::string& prompt,
                                 const std::vector<std::string>& items,
                                 std::size_t preselectedItem) override {
        preselected = preselectedItem;
        return ChooseFromList(title, prompt, items);
    }
    bool Confirm(const std::string& text) override {
        asked.push_back("confirm: " + text);
        // With confirmAnswers empty, every confirmation is accepted.
        return Take(confirmAnswers, true);
    }
    bool ConfirmDefaultNoTitled(const std::string& title, const std::string& text) override {
        titles.push_back(title);
        return ConfirmDefaultNo(text);
    }
    void Inform(const std::string& text, const std::string& caption) override {
        // Inform takes no answer and records no title; an empty caption adds no brackets.
        asked.push_back("inform: " + text + (caption.empty() ? "" : " [" + caption + "]"));
    }
    std::string InputTextWith(const std::string& title, const std::string& prompt,
                              const std::string& initial) override {
        titles.push_back(title);
        asked.push_back("input: " + prompt + " [" + initial + "]");
        return Take(inputAnswers, std::string());
    }
    std::string InputText(const std::string& title, const std::string& prompt) override {
        titles.push_back(title);
        asked.push_back("input: " + prompt);
        return Take(inputAnswers, std::string());
    }
    std::string ChooseFromList(const std::string& title, const std::string& prompt,
                               const std::vector<std::string>& items) override {
        titles.push_back(title);
        asked.push_back("list: " + prompt);
        listsOffered.push_back(items);
        return Take(listAnswers, std::string());
    }

private:
    // Answers are used oldest first, in the order the test queued them. An empty queue gives
    // fallback and stays empty, so a question the test did not prepare never fails.
    template <class T> static T Take(std::deque<T>& answers, T fallback) {
        if (answers.empty())
            return fallback;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

#include <gtest/gtest.h>

#include "fakes/FakeServices.h"
#include "core/update/EchoCheck.h"

using namespace cs48213;

namespace {

struct CheckRun {
    EchoResult result;
    size_t requests;
    QString error;
};

CheckRun check(std::deque<EchoReply> script, EchoReply otherwise = FakePinger::silent())
{
    FakePinger pinger;
    pinger.script = std::move(script);
    pinger.otherwise = otherwise;
    const EchoOutcome outcome = EchoCheck(pinger, pinger.clock()).run(QStringLiteral("127.0.0.9"));
    for (const auto& [address, payload] : pinger.sent()) {
        EXPECT_EQ(address, QStringLiteral("127.0.0.9"));
        EXPECT_EQ(payload, QByteArray("127.0.0.9"));
    }
    EXPECT_EQ(pinger.lastTimeout(), 400);
    return {outcome.result, pinger.sent().size(), outcome.error};
}

TEST(EchoCheck, TwoAnswersEndTheCheck)
{
    const CheckRun r = check({}, FakePinger::answered());
    EXPECT_EQ(r.result, EchoResult::Answered);
        EXPECT_EQ(r.requests, 2u);
}

TEST(EchoCheck, SilenceEndsAfterFiveSecondsWithTwo)
{
    const CheckRun r = check({});
    EXPECT_EQ(r.result, EchoResult::NoAnswer);
    // 400 ms each: the 13th request is the first to end past 5000 ms.
    EXPECT_EQ(r.requests, 13u);
}

TEST(EchoCheck, TheLastReplyDecides)
{
    // Answers once, then never again: the check goes on to the bound and
    // ends with the silence.
    CheckRun r = check({FakePinger::answered()});
    EXPECT_EQ(r.result, EchoResult::NoAnswer);
    EXPECT_EQ(r.requests, 14u);

    // Answers, misses one, answers again: two answers are enough.
    r = check({FakePinger::answered(), FakePinger::silent(), FakePinger::answered()});
    EXPECT_EQ(r.result, EchoResult::Answered);
    EXPECT_EQ(r.requests, 3u);

    // Silent for 4.8 s, then answering: the attempts still inside the bound
    // bring the two answers.
    std::deque<EchoReply> late(12, FakePinger::silent());
    r = check(late, FakePinger::answered());
    EXPECT_EQ(r.result, EchoResult::Answered);
        EXPECT_EQ(r.requests, 14u);

    // One answer just inside the bound is not enough when silence follows.
    late.push_back(FakePinger::answered());
    r = check(late);
    EXPECT_EQ(r.result, EchoResult::NoAnswer);
    EXPECT_EQ(r.requests, 14u);
}

TEST(EchoCheck, AReplyWithoutDataCountsAsNone)
{
    const CheckRun r = check({}, FakePinger::answered(0));
    EXPECT_EQ(r.result, EchoResult::NoAnswer);
}

TEST(EchoCheck, ARequestThatCannotBeSentEndsTheCheck)
{
    CheckRun r = check({FakePinger::failed(QStringLiteral("Network is unreachable"))});
    EXPECT_EQ(r.result, EchoResult::Failed);   // the window says "Error!!! Check the Ip Address"
    EXPECT_EQ(r.requests, 1u);
    EXPECT_EQ(r.error, QStringLiteral("Network is unreachable"));
    
    // After an unanswered request the device counts as silent; after an
    // answered one the failure stands.
    r = check({FakePinger::silent(), FakePinger::failed(QStringLiteral("x"))});
    EXPECT_EQ(r.result, EchoResult::NoAnswer);
    EXPECT_EQ(r.error, QStringLiteral("x"));
    r = check({FakePinger::answered(), FakePinger::failed(QStringLiteral("y"))});
    EXPECT_EQ(r.result, EchoResult::Failed);
    EXPECT_EQ(r.error, QStringLiteral("y"));

    r = check({EchoReply{EchoReply::Status::NotPermitted, 0, QStringLiteral("ping_group_range")}});
    EXPECT_EQ(r.result, EchoResult::NotPermitted);
    EXPECT_EQ(r.error, QStringLiteral("ping_group_range"));
}

} // namespace

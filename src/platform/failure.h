// How the program's own functions fail, and who words it: one rule for the
// four front ends (the windows, the command line, the R and Python packages).
//
// 1. Problems: what a user's file, folder, input or settings can cause (a
//    line that does not read, a folder that cannot be written, sizes the
//    design cannot hold). They are returned, never thrown:
//
//        std::variant<T, SomeProblem>      the result, or why there is none
//        std::optional<SomeProblem>        for a check with nothing to return
//
//    SomeProblem carries a kind, the values its message needs and the place
//    (the file; the line, or the row and column), never a sentence. Models:
//    platform::FileProblem (platform/file_problem.h: the system's error as a
//    C library code, a folder, an encoding, a limit; the line as an
//    optional), pictures::PictureProblem (pictures/picture_problem.h),
//    engine::InputProblem (engine/input_problem.h),
//    import::ImportProblem (import/import_problem.h), engine::Failure with
//    MyMCMC::ChainFault (sampler/chain_fault.h), engine::RunProblem
//    (engine/run_problem.h), matrix::ShardProblem (matrix/shard_file.h).
//
// 2. Sentences are made in src/texts/, one function per message, each shown
//    by a test (texts::fileProblemText, texts::describeInputProblem,
//    texts::importProblemText, texts::failureLine), or by a front end for
//    its own messages. The system's own words for an error code are taken
//    where the problem is worded, not where it is found. Code in engine,
//    import, numerics, sampler, matrix, diagnostics, joint, pictures and
//    here makes none (matrix, above texts, calls texts for the sentences its
//    files keep, such as a pair's message); where the engine's run needs one
//    for its report, it asks its front end (engine::RunFrontEnd). The
//    report's own lines are its format, not problem messages, and stay where
//    the report is written. The test command checks this
//    (scripts/check_problem_text.py; scripts/problem_text_allowed.txt lists
//    the report's lines, the files' keys, the pictures' labels and the font
//    names that stand).
//
// 3. Broken preconditions: a caller passed what the function's comment
//    excludes, or called it out of order. That is a fault in the program, not
//    in the user's data, so it is thrown, from the top of the function, as
//    std::invalid_argument (an argument) or std::logic_error (the call's
//    order), or as a class named after what it checks that carries values
//    (cmmn::DomainError: the function, the parameter and the value;
//    calcC::BracketError; rnp2to191::InvalidParameterError). Its what() is a
//    developer's and never reaches a user: the chains sort what they catch
//    into a MyMCMC::ChainFault (sampler/chain_fault.h), and an exception of
//    no known kind is told as a fault in the program.
//
// 4. Cancellation is not a failure: a stop request ends the run as stopped
//    (engine::RunEnd::cancelled, engine::PairEnd::cancelled). Inside the
//    chains a plain MyMCMC::ChainStopped, no std::exception and without
//    text, unwinds do_mcmc to the stage that catches it.
//
// Not used: a bool with a reason in an out-parameter, a bare string as the
// problem or as "no problem", a NaN that stands for "no value" (say
// std::optional<double>). std::expected would fit the returned shapes too;
// clang 14 here does not have it.
#pragma once

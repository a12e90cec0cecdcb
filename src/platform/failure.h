// How the program's own functions fail. Two shapes, one for each kind.
//
// 1. Expected failures: what a user's file, folder, input or settings can
//    cause (a line that does not read, a folder that cannot be written, sizes
//    the design cannot hold). They are returned, never thrown:
//
//        std::variant<T, SomeProblem>      the result, or why there is none
//        std::optional<SomeProblem>        for a check with nothing to return
//
//    SomeProblem is a small struct of the unit that finds it, holding the
//    sentence for the user and where it happened (the line; the row and
//    column), so that the front end can name the file, the place and the
//    problem in one message. Models: engine::InputProblem with
//    readFirstPass() (engine/input_file.h), platform::FileProblem with the
//    text reader and the report writer (platform/file_problem.h) and
//    import::Imported<T> (import/import_problem.h). A figure that has no
//    value is an empty std::optional<double> (matrix::PairFigures).
//    std::expected would fit too; clang 14 here does not have it.
//
// 2. Broken preconditions: a caller passed what the function's comment
//    excludes, or called it out of order. That is a fault in the program, not
//    in the user's data, so it is thrown, from the top of the function, as
//    std::invalid_argument (an argument) or std::logic_error (the call's
//    order), or as a class derived from them and named after what it checks
//    when a caller must tell it apart (calcC::BracketError,
//    rnp2to191::InvalidParameterError). Such an exception carries values,
//    not a user's sentence: a front end that shows one makes its sentence
//    (src/texts). The chains' threads turn any exception into their failure
//    reason (sampler/main_stage.h), so none escapes a thread.
//
// Not used: a bool with a reason in an out-parameter, a bare string as the
// problem, a NaN that stands for "no value" (say std::optional<double>).
#pragma once

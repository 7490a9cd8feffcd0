// The message catalogue of the kernel and the function library: each fixed text once, with its identifier and
// exception class, and the one raiser that formats and throws it.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "QBFormat.h"
#include "QBKernelDefs.h"
#include "QBNumErrors.h"

// M(identifier, exception class, text). Placeholders are filled in the order the raiser's arguments give them;
// a text raised without arguments is taken literally. Sections follow the units that raise the texts; a
// family adds its own texts to its section.
#define QB_MESSAGES(M)                                                                                              \
  /* --- argument machinery: arity, types, ranges, options (QBArgErrors, QBArg*) --- */                              \
  M(InvalidFcnArgs, EInvArgs, u"Invalid function arguments.")                                                       \
  M(ArgType, EInvArgs, u"An object of type %s was expected as argument %d, but an object of type %s was given.")    \
  M(MissingArgument, EInvArgs, u"Too few arguments. A required argument of type %s is missing.")                    \
  M(TooManyArgs, EInvArgs, u"Too many arguments.")                                                                  \
  M(ArgCountExpected, EInvArgs, u"%d argument(s) expected, but %d given.")                                          \
  M(MinArgCount, EInvArgs, u"At least %d argument(s) required.")                                                    \
  M(NoVersionForArgCount, EInvArgs, u"There is no version of this function that can take %d argument(s).")          \
  M(SymbolExpected, EInvArgs, u"A symbol was expected as argument %d.")                                             \
  M(IllegalLValue, EIllegalLValue, u"Left side cannot be assigned to.")                                             \
  M(NonNegativeIntExpected, EInvArgs, u"A non-negative integer was expected as argument %d, but \"%s\" was given.") \
  M(PositiveIntExpected, EInvArgs, u"A positive integer was expected as argument %d, but \"%s\" was given.")        \
  M(IntNotRepresentable, EInvArgs, u"Cannot represent this %d-bit integer value as a %d-bit value.")                \
  M(NonNegativeRealExpected, EInvArgs,                                                                              \
    u"A non-negative real number was expected as argument %d, but \"%s\" was given.")                               \
  M(PositiveRealExpected, EInvArgs, u"A positive real number was expected as argument %d, but \"%s\" was given.")   \
  M(StringNotAllowed, EInvArgs, u"String \"%s\" not allowed as argument. Expected one of \"%s\".")                  \
  M(CharExpected, EInvArgs, u"A character was expected as argument %d, but \"%s\" was given.")                      \
  M(CharNotAllowed, EInvArgs, u"Character \"%s\" not allowed as argument. Expected one of \"%s\".")                 \
  M(NonAsciiChar, EInvArgs, u"Invalid character in string of supposedly ASCII characters.")                        \
  M(UnsupportedChar, EInvArgs, u"Unsupported character \"%s\".")                                                    \
  M(StructTypeExpected, EInvArgs, u"The structure in argument %d must be of type %s.")                              \
  M(ArrayElementType, EInvArgs,                                                                                     \
    u"The array must contain only objects of type %s, but it contains an object of type %s.")                       \
  M(IntPointListExpected, EInvArgs, u"A list or set of integer points was expected as argument %d.")                \
  M(InvalidPointList, EInvArgs, u"Invalid point list.")                                                             \
  M(ArgIndexOutOfRange, EAssertionFailed, u"%s: AIndex out of range.")                                              \
  /* --- string functions (QBFcnStrings) --- */                                                                    \
  M(InvalidFormatString, EInvArgs, u"Invalid format string.")                                                       \
  M(FormatObjectMissing, EInvArgs, u"Format string references non-existing object.")                                \
  /* --- character functions (QBFcnCharacters) --- */                                                              \
  M(NoSuchUnicodeBlock, EInvArgs, u"There is no Unicode block named \"%s\".")                                        \
  /* --- shared by the kernel and the library --- */                                                                \
  M(InternalError, EKernelException, u"Internal error.")                                                            \
  M(PredicateNotBoolean, EQuorbexObjectException,                                                                   \
    u"The predicate was expected to return a boolean, but an object of type %s was returned.") \
  /* --- shared by several units --- */                                                                               \
  M(IndexOutOfBounds, EKernelException, u"Index %d out of bounds.")                                                   \
  M(NegativeNewLength, EArrayException, u"New length must be non-negative.")                                          \
  M(IndexPairOutOfBounds, EQuorbexObjectException, u"Index (%d, %d) out of bounds.")                                  \
  M(NotAComplexNumber, EQuorbexObjectException, u"Object isn't a complex number.")                                    \
  M(UnknownIdentifier, EUnknownIdentifier, u"Unknown identifier \"%s\".")                                             \
  M(ZeroRaisedPowerZero, EMathException, u"Zero raised to the power of zero.")                                        \
  M(NotRepresentableAsInteger, EQuorbexObjectException, u"Object cannot be represented as a %d-bit integer.")         \
  M(NotARealNumber, Exception, u"Object isn't a real number.")                                                                \
  M(PopulateArrayListValues, EQuorbexObjectException, u"Cannot populate a %d×%d array with a list of %d values.")     \
  /* --- QBArray --- */                                                                                               \
  M(ElementIsNil, EArrayException, u"Element with index %d is nil.")                                                  \
  M(InsertNilIntoArray, EArrayException, u"Cannot insert nil into array.")                                            \
  M(NotASuitableContainer, EQuorbexObjectException, u"Object type \"%s\" is not a suitable container.")               \
  /* --- QBBinaryDataValues --- */                                                                                    \
  M(NotConvertibleToBinary, EQuorbexObjectException,                                                                  \
    u"An object of type \"%s\" cannot be converted to a binary object.")                                              \
  M(ByteExpectedObjectTypeGiven, EQuorbexObjectException,                                                             \
    u"A byte was expected, but an object of type \"%s\" given, when setting a byte in stream of bytes.")              \
  M(CannotOpenFile, EInOutError, u"Cannot open file \"%s\". %s")                                                      \
  M(CannotReadFile, EInOutError, u"Cannot read file \"%s\". %s")                                                      \
  /* --- QBColorValues --- */                                                                                         \
  M(InvalidBinaryDataObjectType, EQuorbexObjectException, u"Invalid binary data for object of type \"%s\".")          \
  /* --- QBComplexMatrixValues --- */                                                                                 \
  M(ComplexMatrixConvertedBecauseContains, EQuorbexObjectException,                                                   \
    u"Complex matrix cannot be converted to %s because it contains a non-real component %s.")                         \
  /* --- QBComplexMatrixValues, QBComplexVectorValues --- */                                                           \
  M(ComplexEntryExpected, EQuorbexObjectException,                                                                     \
    u"A real or complex number was expected, but an object of type \"%s\" given, when setting an entry in a complex matrix.")\
  /* --- QBComplexMatrixValues, QBRealMatrixValues --- */                                                             \
  M(NoEigenvectors, EMathException, u"Couldn't compute eigenvectors.")                                                \
  /* --- QBFcnMatrixDecomp --- */                                                                                     \
  M(NoCholeskyFactor, EMathException, u"Couldn't compute Cholesky factor.")                                           \
  /* --- QBComplexVectorValues --- */                                                                                 \
  M(ComplexVectorConvertedBecauseContains, EQuorbexObjectException,                                                   \
    u"Complex vector cannot be converted to %s because it contains a non-real component %s.")                         \
  /* --- QBComplexVectorValues, QBRealVectorValues --- */                                                             \
  M(CreateVectorNegativeDimension, EMathException, u"Cannot create vector with negative dimension.")                  \
  /* --- QBExecutionContext --- */                                                                                    \
  M(ContextWithoutKernel, Exception, u"Cannot create an execution context without specifying a kernel.")              \
  /* --- QBExecutionContext, QBExpression --- */                                                                      \
  M(NoTerminationEvent, ERuntimeException, u"No termination event object.")                                           \
  M(NoResumeEvent, ERuntimeException, u"No resume from pause event object.")                                          \
  /* --- QBExpression, QBParser --- */                                                                                \
  M(ExpressionTooDeep, EParseException, u"Expression is too deep.")                                                   \
  /* --- QBParser --- */                                                                                              \
  M(NoExpressionCreated, EParseException, u"No expression created.")                                                  \
  M(ParentNodeNotSpecified, EParseException, u"TParser.AddNode: Parent node not specified.")                          \
  M(SecondBracketPartner, EParseException, u"The second bracket's partner must be the first bracket.")                \
  M(SecondBracketClosing, EParseException, u"The second bracket must be closing.")                                    \
  M(UnknownCircumfixOperator, EParseException, u"Unknown circumfix operator.")                                        \
  M(ParsePartUnknownTokenKind, EParseException, u"TParser.ParsePart: Unknown token kind.")                            \
  M(OperandMissingPrefix, EParseException, u"TParser.ParsePart: Operand missing (prefix operator).")                  \
  M(OperandBeforePrefix, EParseException, u"TParser.ParsePart: Operand missing before prefix operator.")               \
  M(OperandMissingPostfix, EParseException, u"TParser.ParsePart: Operand missing (postfix operator).")                \
  M(OperandAfterPostfix, EParseException, u"TParser.ParsePart: Operand missing after postfix operator.")               \
  M(LeftOperandMissing, EParseException, u"TParser.ParsePart: Left operand missing.")                                 \
  M(RightOperandMissing, EParseException, u"TParser.ParsePart: Right operand missing.")                               \
  M(PrecedenceBracketApplying, EParseException, u"Bracket with precedence handling must be applying.")                \
  /* --- QBFunctionNode --- */                                                                                        \
  M(TooDeepRecursion, ETooDeepRecursion, u"Too deep recursion.")                                                      \
  M(FunctionNotAvailable, EKernelException, u"The function \"%s\" is not available yet.")                             \
  M(ExpressionTreeOnlyHaveExpression, EExpressionException, u"An expression tree can only have expression nodes.")    \
  M(CloneRootlessExpression, EExpressionException, u"Cannot clone a rootless expression.")                            \
  M(InsertExpressionNodeTreeExpression, EExpressionException,                                                         \
    u"Cannot insert expression node in a tree which is not an expression.")                                           \
  M(ExpressionNodeMustOnlyHave, EExpressionException,                                                                 \
    u"An expression node must only have expression node children.")                                                   \
  M(EvalChildIndexOutOfRange, EInvalidOperation, u"TQBExprNode.EvalChild: AIndex out of range.")                      \
  M(EvaluationAbortedRequest, EManualAbort, u"Evaluation aborted on request.")                                        \
  M(PopulateNonSymbolNode, EExpressionException, u"Cannot populate a non-symbol node.")                               \
  /* --- QBExpression, QBKernelServices --- */                                                                        \
  M(NoContext, EExpressionException, u"No context defined.")                                                          \
  /* --- QBFailures --- */                                                                                            \
  M(UnsupportedSignalObjectType, EQuorbexObjectException, u"Unsupported signal object type %d.")                      \
  /* --- QBFcnAssign --- */                                                                                           \
  M(AssignmentNodeWithoutListChildren, EExpressionException, u"Assignment node without list children.")               \
  M(AssignmentCountMismatch, EInvArgs,                                                                                \
    u"The number of symbols (%d) doesn't match the number of values (%d) in multiple assignment expression.")         \
  M(PiecewiseOddArgCount, EInvArgs, u"Odd number of arguments passed to function \"piecewise\".")                     \
  /* --- QBFcnControl --- */                                                                                          \
  M(TooManyElementsToCompute, Exception, u"Too many elements are attempted to be computed.")                          \
  M(TooFewElementsComputed, Exception, u"Too few elements were computed.")                                            \
  /* --- QBFcnFunctionValues, QBObjStore --- */                                                                       \
  M(InvalidIdentifierName, EInvalidIdentName, u"Invalid identifier name \"%s\".")                                     \
  /* --- QBFcnMgr --- */                                                                                              \
  M(UnknownFunctionClass, EInvalidOperation, u"Unknown function class %s.")                                           \
  /* --- QBFcnMgr, QBPropMan --- */                                                                                   \
  M(DuplicatesNotAllowed, EListError, u"Duplicates not allowed")                                                      \
  /* --- QBFunctionValues --- */                                                                                      \
  M(FunctionValueNeedsFunctionClass, EExpressionException, u"A function value needs a function class.")               \
  M(CustomFunctionObjectSArgument, EExpressionException, u"Custom function object's argument isn't a symbol node.")   \
  /* --- QBIntegerValues --- */                                                                                       \
  M(IntegerOverflow, EMathException, u"Integer overflow.")                                                            \
  /* --- QBIntegerValues, QBRationalValues --- */                                                                     \
  M(DivisionZero, EMathException, u"Division by zero.")                                                               \
  /* --- QBKernel --- */                                                                                              \
  M(ObjectStoreLocked, EObjStoreLocked, u"Object store is locked.")                                                   \
  M(ClientHasNotLockedStore, EObjStoreLocked, u"Client hasn't locked the object store.")                              \
  /* --- QBKernel, QBKernelServices --- */                                                                            \
  M(NoStoreStack, EKernelException, u"No store stack.")                                                               \
  /* --- QBKernelDefs --- */                                                                                          \
  M(UnknownOperator, ESyntaxException, u"TOperatorHelper.Symbol: Unknown operator.")                                  \
  /* --- QBKernelServices --- */                                                                                      \
  M(NoEventsToWaitFor, EInvalidOperation, u"The context has no events to wait for.")                                  \
  /* --- QBKernelServices, QBObjStore --- */                                                                          \
  M(StoreStackEmpty, EVariableException, u"The object store stack is empty.")                                         \
  /* --- QBKernelServices, QBOutputBuffers --- */                                                                     \
  M(NoOutputBuffer, EBufferException, u"There is no output buffer named \"%s\".")                                     \
  /* --- QBListAlgorithms --- */                                                                                      \
  M(InvalidGroupSize, EArrayException, u"Invalid group size %d.")                                                     \
  M(TransposeArrayShapedMatrix, EArrayException, u"Cannot transpose an array that is not shaped as a matrix.")        \
  M(ConvertList2DMatrix, Exception, u"Cannot convert a list which is not 2D to a matrix.")                            \
  /* --- QBNumberValues --- */                                                                                        \
  M(UnknownNormType, EUnknownIdentifier, u"Unknown norm type \"%s\".")                                                \
  M(InvalidDigitCount, EQuorbexObjectException, u"Invalid number of digits %d.")                                      \
  M(InvalidNumberBase, EQuorbexObjectException, u"Invalid number base %d.")                                           \
  M(InvalidDigitGroupingSize, EQuorbexObjectException, u"Invalid digit grouping size %d.")                            \
  M(InvalidMinimumLength, EQuorbexObjectException, u"Invalid minimum length %d.")                                     \
  M(CannotComputeOf, EQuorbexObjectException, u"Cannot compute %s of an object of type \"%s\".")                      \
  M(InvalidSDDKind, EKernelException, u"Invalid SDD kind.")                                                           \
  M(ComplexNumbersHaveNoOrder, EQuorbexObjectException, u"Complex numbers have no order.")                            \
  M(NotAColourNumber, EQuorbexObjectException,                                                                        \
    u"A number which isn't a 32-bit integer cannot be converted to a colour.")                                        \
  M(NumberOperationUnsupported, EQuorbexObjectException,                                                              \
    u"Object type \"%s\" does not support the number operation %s.")                                                  \
  /* --- QBObjStore --- */                                                                                            \
  M(ModifyDeleteProtectedVariable, EVariableProtectionException,                                                      \
    u"Cannot modify or delete protected variable \"%s\".")                                                            \
  M(UnassignedLvalueData, EExpressionException, u"Unassigned lvalue data.")                                           \
  M(EmptyLvalueData, EExpressionException, u"Empty lvalue data.")                                                     \
  M(InvalidLvalueDataRoot, EExpressionException, u"Invalid lvalue data root.")                                        \
  M(ObjectNotAStructure, EQuorbexObjectException, u"Object \"%s\" is not a structure.")                               \
  M(StructureHasNoMember, EStructureException, u"Structure \"%s\" has no member named \"%s\".")                       \
  /* --- QBObjStore, QBObjectBase --- */                                                                              \
  M(UnsupportedSubscript, EQuorbexObjectException, u"Unsupported subscript operation.")                               \
  /* --- QBObjectBase --- */                                                                                          \
  M(NoCopyConstructor, EQuorbexObjectException, u"No copy constructor for object of type \"%s\".")                    \
  M(AddNumbersTooDeep, Exception, u"TQuorbexObject.AddNumbersToArray: Too deep recursion.")                           \
  M(NoCopyConstructorFrom, EQuorbexObjectException,                                                                   \
    u"Object type \"%s\" has no copy constructor for object type \"%s\".")                                            \
  M(NoMaxLenSetting, EQuorbexObjectException, u"An object of type \"%s\" has no maximum display length setting.")      \
  M(CannotSortWithComparer, EQuorbexObjectException,                                                                   \
    u"An object of type \"%s\" cannot be sorted using this type of comparer.")                                         \
  M(CannotRemoveDuplicates, EQuorbexObjectException, u"Cannot remove duplicates from an object of type \"%s\".")       \
  M(CannotRemoveAdjacentDuplicates, EQuorbexObjectException,                                                           \
    u"Cannot remove adjacent duplicates from an object of type \"%s\".")                                               \
  M(CannotComputeFrequencies, EQuorbexObjectException,                                                                 \
    u"Cannot compute member frequencies in an object of type \"%s\".")                                                 \
  M(CannotCollapseSequences, EQuorbexObjectException,                                                                  \
    u"Cannot compute adjacent member counts in an object of type \"%s\".")                                             \
  M(CannotRotate, EQuorbexObjectException, u"An object of type \"%s\" cannot be rotated.")                             \
  /* --- QBObjectAlgorithms --- */                                                                                     \
  M(CannotCountElements, EQuorbexObjectException, u"Cannot count elements in an object of type \"%s\".")               \
  M(CannotFilterElements, EQuorbexObjectException, u"Cannot filter elements in an object of type \"%s\".")             \
  M(CannotApplyToElements, EQuorbexObjectException, u"Cannot apply function to elements in an object of type \"%s\".") \
  M(CannotReplaceElements, EQuorbexObjectException, u"Cannot replace elements in an object of type \"%s\".")           \
  M(CannotRemoveElements, EQuorbexObjectException, u"Cannot remove elements from an object of type \"%s\".")           \
  M(CannotAccumulateElements, EQuorbexObjectException, u"Cannot accumulate elements in an object of type \"%s\".")     \
  /* --- QBObjectAggregates, QBFcnAggregates --- */                                                                    \
  M(CannotSumContainer, EQuorbexObjectException, u"Cannot compute sum of this container.")                             \
  M(CannotMultiplyContainer, EQuorbexObjectException, u"Cannot compute product of this container.")                    \
  M(CannotComputeMean, EQuorbexObjectException, u"Cannot compute mean of this object.")                                \
  /* --- QBObjectRegistry --- */                                                                                      \
  M(ClassNotRegistered, EKernelException, u"Class \"%s\" is not registered.")                                         \
  M(UnknownFileExtension, EQuorbexObjectException, u"Unknown file extension: \"%s\".")                                \
  /* --- QBObjectText --- */                                                                                          \
  M(EmptyContainerConvertedNumber, EQuorbexObjectException, u"An empty container cannot be converted to a number.")   \
  M(ContainerMoreSingleValueConverted, EQuorbexObjectException,                                                       \
    u"A container with more than a single value cannot be converted to a number.")                                    \
  /* --- QBObjectText, QBRealValues --- */                                                                            \
  M(NotARationalNumber, EQuorbexObjectException, u"Object isn't a rational number.")                                  \
  /* --- QBOutputBuffers --- */                                                                                       \
  M(InvalidBufferName, EBufferException, u"Invalid buffer name \"%s\".")                                              \
  /* --- QBPixmapValues --- */                                                                                        \
  M(ColourExpectedObjectTypeGiven, EQuorbexObjectException,                                                           \
    u"A colour was expected, but an object of type \"%s\" given, when setting a pixel in a pixmap.")                  \
  M(ColourApplicationFunctionMustReturn, EQuorbexObjectException,                                                     \
    u"Colour application function must return a colour.")                                                             \
  /* --- QBPropMan --- */                                                                                             \
  M(NoPropertyInStore, EPropStoreException, u"There is no property named \"%s\" in store \"%s\".")                    \
  M(NoSubstoreInStore, EPropStoreException, u"There is no substore named \"%s\" in store \"%s\".")                    \
  /* --- QBPropStores --- */                                                                                          \
  M(RegistryQWordUnreadable, EKernelException, u"Couldn't read registry QWORD value.")                                \
  M(PropertiesWithoutKernel, EKernelException, u"TKernelProperties: Kernel not specified.")                           \
  /* --- QBRationalValues --- */                                                                                      \
  M(NotRepresentableAsRational, EQuorbexObjectException, u"Object cannot be represented as a rational number.")       \
  /* --- QBRealValues --- */                                                                                          \
  M(ComplexNumberConvertedRealNumber, EQuorbexObjectException,                                                        \
    u"Complex number %s cannot be converted to a real number.")                                                       \
  /* --- QBRealVectorValues --- */                                                                                    \
  M(RealComponentExpected, EQuorbexObjectException,                                                                   \
    u"A real number was expected, but an object of type \"%s\" given, when setting a component in a real vector.")    \
  M(RealEntryExpected, EQuorbexObjectException,                                                                       \
    u"A real number was expected, but an object of type \"%s\" given, when setting an entry in a real matrix.")       \
  /* --- QBReferenceValues --- */                                                                                     \
  M(UnknownReference, EQuorbexObjectException, u"Unknown reference.")                                                 \
  M(CouldNotSave, Exception, u"Couldn't save.")                                                                       \
  /* --- QBResourceObjects, QBResources --- */                                                                        \
  M(UnsupportedResourceType, Exception, u"Unsupported resource type.")                                                \
  /* --- QBResources --- */                                                                                           \
  M(ResourceLibraryMustGivenAbsolute, EArgumentException,                                                             \
    u"The resource library must be given by an absolute path: \"%s\".")                                               \
  M(ResourceNotFound, Exception, u"Resource \"%s\" not found.")                                                       \
  /* --- QBSetValues --- */                                                                                           \
  M(SetsHaveNoOrder, EQuorbexObjectException, u"Sets have no default order.")                                         \
  M(SetsComparedEpsilons, EQuorbexObjectException, u"Sets cannot be compared with epsilons.")                         \
  M(SetsHaveNoHasher, EQuorbexObjectException, u"Sets have no default hasher.")                                       \
  /* --- QBStringConversions --- */                                                                                   \
  M(StringConvertedBoolean, EQuorbexObjectException, u"String \"%s\" cannot be converted to a boolean.")              \
  /* --- QBStringConversions, QBTableValues --- */                                                                    \
  M(ConvertStringRealNumber, EQuorbexObjectException, u"Cannot convert string \"%s\" to a real number.")              \
  M(ConvertStringComplexNumber, EQuorbexObjectException, u"Cannot convert string \"%s\" to a complex number.")        \
  /* --- QBStringValues --- */                                                                                        \
  M(CharacterExpectedObjectTypeGiven, EQuorbexObjectException,                                                        \
    u"A character was expected, but an object of type \"%s\" given, when setting a character in a string.")           \
  M(CharacterApplicationFunctionMustReturn, EQuorbexObjectException,                                                  \
    u"Character application function must return a single character.")                                                \
  M(StringLengthConvertedCharacter, EQuorbexObjectException,                                                          \
    u"A string of length %d cannot be converted to a character.")                                                     \
  /* --- QBStructBuilders --- */                                                                                      \
  M(InvalidOperatorFunction, Exception, u"Invalid operator function.")                                                \
  M(InvalidRationalNumberStructure, Exception, u"Invalid rational number structure.")                                 \
  M(InvalidDateStructure, Exception, u"Invalid date structure.")                                                      \
  M(InvalidTimeStructure, Exception, u"Invalid time structure.")                                                      \
  M(InvalidDatetimeStructure, Exception, u"Invalid datetime structure.")                                              \
  M(InvalidIntegerRangeStructure, Exception, u"Invalid integer range structure.")                                     \
  /* --- QBStructTypes --- */                                                                                         \
  M(InvalidColourCoordinatesStructure, Exception, u"Invalid colour coordinates structure.")                           \
  /* --- QBStructValues --- */                                                                                        \
  M(StructureAlreadyContainsMemberNamed, EStructureException,                                                         \
    u"The structure already contains a member named \"%s\".")                                                         \
  M(InvalidMemberName, EStructureException, u"Invalid member name: \"%s\".")                                          \
  M(MemberValueNil, EStructureException, u"Member value is nil.")                                                     \
  M(NoMemberNamed, EStructureException, u"There is no member named \"%s\".")                                          \
  M(NumberMemberNamesMustEqual, EStructureException,                                                                  \
    u"The number of member names must equal the number of member values.")                                            \
  M(TooManyMembersStructureType, EStructureException,                                                                 \
    u"Too many members (%d) for structure type %s with %d member(s).")                                                \
  M(StructureTypeDoesContainMember, EStructureException,                                                              \
    u"Structure type \"%s\" does not contain a member named \"%s\".")                                                 \
  M(AlterMemberArrangementTypedStructure, EStructureException,                                                        \
    u"Cannot alter member arrangement in a typed structure.")                                                         \
  /* --- QBStructs --- */                                                                                             \
  M(UnknownStructureType, EStructureException, u"Unknown structure type \"%s\".")                                     \
  M(AlreadyRegisteredStructureTypeNamed, EStructureException,                                                         \
    u"There already is a registered structure type named \"%s\".")                                                    \
  M(UnregisterKernelStructureType, EStructureException, u"Cannot unregister kernel structure type \"%s\".")           \
  /* --- QBTableValues --- */                                                                                         \
  M(StringExpectedObjectTypeGiven, EQuorbexObjectException,                                                           \
    u"A string was expected, but an object of type \"%s\" given, when setting a cell in a table.")                    \
  M(StringApplicationFunctionMustReturn, EQuorbexObjectException,                                                     \
    u"String application function must return a string.")                                                             \
  /* --- QBTokenizer --- */                                                                                           \
  M(AdjacentValuesColumnCommaOperator, ESyntaxException,                                                              \
    u"Adjacent values at column %d; a comma or operator was expected.")                                               \
  M(OperandMissingAfterOperatorColumn, ESyntaxException, u"Operand missing after operator %s at column %d.")          \
  M(ValueMissingAfterCommaColumn, ESyntaxException, u"Value missing after comma at column %d.")                       \
  M(InvalidNumberBaseNumericLiteral, ESyntaxException,                                                                \
    u"Invalid number base %d in numeric literal \"%s\" starting at column %d.")                                       \
  M(InvalidBaseDigitNumericLiteral, ESyntaxException,                                                                 \
    u"Invalid base-%d digit \"%s\" in numeric literal \"%s\" starting at column %d.")                                 \
  M(NegativeBracketLevelStartingColumn, ESyntaxException, u"Negative bracket level starting at column %d.")           \
  M(ClosingBracketColumnDoesMatch, ESyntaxException,                                                                  \
    u"Closing bracket %s at column %d doesn't match the most recent opening bracket %s at column %d.")                \
  M(EmptyBracketColumn, ESyntaxException, u"Empty bracket at column %d.")                                             \
  M(ValueMissingBeforeCommaColumn, ESyntaxException, u"Value missing before comma at column %d.")                     \
  M(OperandMissingBeforeOperatorColumn, ESyntaxException, u"Operand missing before operator %s at column %d.")        \
  M(UnterminatedStringLiteralStartingColumn, ESyntaxException,                                                        \
    u"Unterminated string literal \"%s\" starting at column %d.")                                                     \
  M(LeastOneOpenBracketEnd, ESyntaxException,                                                                         \
    u"There is at least one open bracket at the end of the expression. The following brackets are open: \"%s\".")     \
  /* --- QBTree --- */                                                                                                \
  M(CreateStandAloneTreeNode, Exception, u"Cannot create a stand-alone tree node.")                                   \
  M(CreateNodeAbstractClass, EInvalidOperation, u"Cannot create a node of an abstract class.")                        \
  /* --- QBVectorValues --- */                                                                                        \
  M(VectorMustSingleColumn, EQuorbexObjectException, u"A vector must be a single column.") \
  /* --- number theory and exact forms (QBFcnNumberTheory) --- */ \
  M(PrimalityRange, EMathException, u"Cannot test integers this large for primality.") \
  M(NoSymbolicForm, EMathException, u"No close enough symbolic form found.") \
  /* --- conversion constructors (QBFcnConversions) --- */                                                          \
  M(EmptyVector, EQuorbexObjectException, u"A vector must have dimension at least one.")                            \
  M(EmptyMatrix, EQuorbexObjectException, u"A matrix must have size at least 1×1.")                                \
  /* --- set algebra (QBFcnSets) --- */                                                                            \
  M(UniverseNotASet, EQuorbexObjectException, u"The universe is not a set, but an object of type %s.")              \
  /* --- sampled intervals (QBFcnIntervals) --- */                                                                  \
  M(IntervalTooLong, EInvArgs, u"Too many values for the interval.")                                                \
  /* --- list functionals (QBFcnListFunctionals) --- */                                                              \
  M(EntrywiseEmptyList, EInvArgs, u"Cannot compute entrywise images in an empty list of vectors or matrices.")       \
  M(EntrywiseDifferentSizes, EInvArgs,                                                                               \
    u"Cannot compute entrywise images in a list of vectors or matrices of different sizes.")                         \
  /* --- text splitters (QBFcnTextSplitters) --- */                                                                  \
  M(InvalidWordPreset, EInvArgs, u"Invalid word-extraction preset \"%s\".")                                           \
  /* --- saving and loading (QBFcnSaveLoad) --- */                                                                  \
  M(UnknownClassType, EQuorbexObjectException, u"Unknown class type: \"%s\".")                                        \
  /* --- orderings of containers (QBFcnSort) --- */                                                                \
  M(NoComparisonMethod, Exception, u"No comparison method specified.")                                              \
  M(UnknownComparisonMethod, EInvArgs, u"Unknown comparison method \"%s\".")                                        \
  M(ComparerNotReal, EQuorbexObjectException,                                                                       \
    u"The comparer was expected to return a real number, but an object of type %s was returned.")                   \
  /* --- random numbers (QBFcnRandom, QBFcnVectorConstructors) --- */                                               \
  M(EmptyRandomRange, EInvArgs, u"The set of possible values is empty.")                                            \
  /* --- container aggregates (QBFcnAggregates) --- */                                                              \
  M(TooManyIndexValues, Exception, u"Too many values for the index variable.")                                        \
  /* --- pixmap filters (QBFcnPixmapFilters) --- */                                                                  \
  M(ConvolutionKernelShape, EInvArgs, u"Convolution kernel must be square with an odd number of rows.")              \
  M(UnknownConvolutionKernel, EInvArgs, u"Unknown convolution kernel \"%s\".")                                       \
  /* --- numeric integration and differentiation (QBFcnCalculus) --- */                                            \
  M(IntegrandMustBeReal, EQuorbexObjectException, u"Integrand must be a real-valued function.")                     \
  /* --- pixmap functions (QBFcnPixmapBasic, QBFcnPixmapGeometry) --- */                                            \
  M(RGBAdjustmentMatrixSize, EInvArgs, u"The RGB adjustment matrix must be a real 3×5 matrix.")                      \
  M(HSVAdjustmentMatrixSize, EInvArgs, u"The HSV adjustment matrix must be a real 3×5 matrix.")                      \
  M(ExpressionNotInteger, EInvArgs, u"Expression must evaluate to an integer.")                                      \
  M(PixmapTransformResult, EInvArgs,                                                                                 \
    u"Pixmap transformation function must return a two-dimensional real vector.")                                  \
  /* --- beep, wait, tick count and properties (QBFcnSystem) --- */                                                \
  M(UnsupportedBeepType, EInvArgs, u"Unsupported beep sound type: \"%s\"")                                         \
  M(UnsupportedToneFrequency, EInvArgs, u"Unsupported tone frequency: %d Hz")                                       \
  M(TooLongToneDuration, EInvArgs, u"Too long tone duration: %d ms")                                                \
  M(MessageBeepFailed, EQuorbexOSError, u"Couldn't produce message beep using the native OS API.")                  \
  M(ToneBeepFailed, EQuorbexOSError, u"Couldn't produce sinusoidal beep using the native OS API.")                  \
  M(TooLargeTimeout, ERuntimeException, u"Too large timeout.")                                                      \
  M(WaitFailed, ERuntimeException, u"Wait failed.")                                                                \
  /* --- session functions (QBFcnSession, QBFcnDiagnostics) --- */                                                 \
  M(KernelExceptionProgrammatic, EKernelException, u"Kernel exception raised programmatically.")                    \
  /* --- small utilities and date-time texts (QBFcnUtilities, QBFcnDateTexts, QBLocaleDates) --- */                \
  M(WaveArgumentTooLarge, EInvArgs, u"The argument is too large to be reduced to one period.")                      \
  M(UnknownLocaleName, EInvArgs, u"Unknown locale name \"%s\".")                                                     \
  M(LocaleFormatFailed, EKernelException, u"The date-time texts of locale \"%s\" are not available.")                \
  /* --- sound functions (QBFcnSounds) --- */                                                                       \
  M(WaveDisplacementNotReal, EQuorbexObjectException, u"Wave displacement must be a real number.")                 \
  /* --- MIDI functions (QBFcnMidi) --- */                                                                          \
  M(UnknownInstrument, EInvArgs, u"Unknown instrument \"%s\".")                                                     \
  M(UnknownPercussionInstrument, EInvArgs, u"Unknown percussion instrument \"%s\".")                                \
  /* --- dialogs and files (QBFcnDialogs, QBFcnFiles) --- */                                                      \
  M(OperationCancelled, EKernelException, u"The operation was cancelled by the user.")                              \
  M(FileNotFound, EFileNotFoundException, u"File not found.")                                                       \
  M(DirectoryNotEmpty, EInOutError, u"The specified directory is not empty")                                         \
  /* --- speech (QBSpeech) --- */                                                                                   \
  M(SpeechUnavailable, EKernelException, u"Speech output is not available: %s")                                       \
  /* --- the visual payload and its hand-over (QBVisualization, QBFcnVisualization, the front end's builders) --- */ \
  M(InvalidClassTypecast, Exception, u"Invalid class typecast")                                                      \
  M(InvalidCategoryData, Exception, u"Invalid category data list.")                                                  \
  M(ResourceNotAModel, EQuorbexObjectException, u"Resource \"%s\" is not a 3D model.")                               \
  M(VectorNotTwoDimensional, Exception, u"Vector must be two-dimensional.")                                           \
  M(VectorNotThreeDimensional, Exception, u"Vector must be three-dimensional.")                                       \
  M(VisualizationRequestFailed, EClientVisualizationError, u"The front-end couldn't handle the visualization request.") \
  /* --- charts, function tables, plot, heat maps and vector fields (QBFcnCharts, QBFcnPlot, QBFcnHeatmap) --- */      \
  M(TooHighResolution, EInvArgs, u"Too high resolution.")                                                            \
  M(VectorFieldDataForm, EInvArgs, u"Each vector must be of dimension 6 (pos, vec) or 7 (pos, vec, colour).")      \
  M(PlotDataForm, EInvArgs, u"Data to plot must be of the form (x, y), (x, y, z), or (x, y, z, color, radius).")      \
  M(PlotImplicitFunction, Exception, u"Cannot plot graph of implicit function.")                                     \
  M(PlotSingleEquation, Exception, u"Can only plot a region defined by a single equation.")                          \
  M(PlotOneOrTwoInequalities, Exception, u"Can only plot a region defined by one or two inequalities.")              \
  M(PlotBetweenTwoGraphs, Exception,                                                                                 \
    u"Can only plot a region between two explicit graphs of functions depending on a Cartesian coordinate.")    \
  /* --- 3D objects, curves and surfaces (QBFcn3DObjects, QBFcnSurface, the front end's 3D builders) --- */       \
  M(CurveDataForm, EInvArgs, u"Data to plot must be of the form (x, y), (x, y, z), or (x, y, z, color).")             \
  M(SurfaceExplicitForm, EInvArgs,                                                                                   \
    u"The surface must be specified of the form z = expression in x and y or any permutation thereof.")            \
  M(SurfaceParametricForm, EInvArgs, u"Expected a parameterised surface of the form [a, b] \u00D7 [c, d] @ F.")     \
  M(SurfaceDomainFirst, EInvArgs, u"Invalid domain specification in the first variable.")                           \
  M(SurfaceDomainSecond, EInvArgs, u"Invalid domain specification in the second variable.")                         \
  M(SurfaceResolutionFirst, EInvArgs, u"Invalid resolution in the first variable.")                                 \
  M(SurfaceResolutionSecond, EInvArgs, u"Invalid resolution in the second variable.")                               \
  M(SurfaceFunctionResult, EInvArgs,                                                                                 \
    u"Surface parameterisation function must return a three- or four-dimensional real vector.")                    \
  M(SurfaceMixedResults, EInvArgs,                                                                                   \
    u"The surface parameterisation function returned some three-dimensional vectors and some four-dimensional "     \
    u"vectors.")                                                                                                     \
  M(UnknownSpaceCurveData, Exception, u"Unknown space curve data class.")                                            \
  M(UnknownSurfaceData, Exception, u"Unknown surface data class.")                                                   \
  /* --- documentation examples (the restricted kernels of the topic view) --- */                                  \
  M(NotAllowedInExamples, EKernelException, u"This operation is not allowed in documentation examples.")

// The enumerators take their values from their place in the list, starting at 0: InvalidFcnArgs is
// 0, ArgType 1, MissingArgument 2. A row inserted in the middle shifts every later value, so the
// numbers must not be stored or passed to code built with another list; use the name instead. One
// new row is enough to add a message, because the enumeration, the class map below, the table and
// the throwing switch are all expansions of the same list. An identifier used twice fails to
// compile here as a repeated enumerator.
enum class TMsg : uint16_t {
// Takes the identifier and drops the class and the text. The comma after each identifier also
// follows the last one, which an enumeration allows. Each user of the list defines a macro with
// these same three parameters, passes its name to QB_MESSAGES and undefines it afterwards, so that
// the helper does not leak into files that include this header.
#define QB_MESSAGE_ID(Id, Class, Text) Id,
  // The list is a single logical line held together by backslashes. Its section notes therefore
  // have to be block comments, since a // comment would swallow every row after it, and a row
  // without its backslash would cut the list short. Commas inside a string literal do not split
  // the macro arguments, but a text spread over two literals must have no comma between them.
  // SurfaceMixedResults is written that way, and its two literals join into one text.
  QB_MESSAGES(QB_MESSAGE_ID)
#undef QB_MESSAGE_ID
};

// One entry of the catalogue as the tests walk it.
struct TMessageEntry {
  // The field order has to match the initialiser in the table, which gives identifier, name, class
  // name and text. Id equals the row's own position, and this redundancy lets code that walks the
  // table check that the lookup by index in MessageText meets the right row.
  TMsg Id;
  // The identifier as spelled in the list, for example "DivisionZero" for TMsg::DivisionZero. It
  // points to a string literal, so the entry owns nothing and copying an entry is cheap. Name and
  // ClassName have the same type, so exchanging these two fields would still compile and would
  // silently swap their contents.
  const char* Name;
  // The spelling of the exception class, for example "EMathException" for DivisionZero. It is a
  // description only: the throw uses the class itself from the same row and never looks at this
  // string. Since it is taken from the source text, it shows the name written in the row, even if
  // that name should be an alias of another type.
  const char* ClassName;
  // Placeholders stand here unfilled. The strings are UTF-16 literals, as some texts hold
  // characters outside ASCII, such as the × in "Cannot populate a %d×%d array with a list of %d
  // values.". The pointer refers to a literal that lives as long as the program, so it must not be
  // freed or written to.
  const char16_t* Text;
};
// The rows come in the order of the enumerators, and the size of the span is the number of
// messages. A walk over it therefore covers every identifier without a separate count to maintain.
std::span<const TMessageEntry> MessageCatalogue();

// The text as the catalogue holds it, placeholders unfilled.
const char16_t* MessageText(TMsg AId);

// The exception of the entry's class with AText as its message.
[[noreturn]] void RaiseMessageText(TMsg AId, String AText);

// The entry's text filled with the arguments (or literal without any).
template <class... A>
String MessageString(TMsg AId, A&&... AArgs) {
  // The choice is made at compile time from the number of arguments, not from the text. With
  // arguments, MessageString(TMsg::IndexOutOfBounds, 7) gives "Index 7 out of bounds."; without
  // any, the same identifier gives "Index %d out of bounds." with its placeholder showing. The
  // literal branch also means that a percent sign in a text raised without arguments needs no
  // escaping. AId is a run-time value here, so the compiler cannot compare the arguments with the
  // placeholders: their number, order and types are the caller's duty.
  if constexpr (sizeof...(A) == 0)
    return MessageText(AId);
  else
    return Format(MessageText(AId), std::forward<A>(AArgs)...);
}

// Throws the entry's exception with its filled text.
template <class... A>
[[noreturn]] void Raise(TMsg AId, A&&... AArgs) {
  // The text is completed first and the class is chosen afterwards. Raise(TMsg::ArgCountExpected,
  // 2, 3) builds "2 argument(s) expected, but 3 given." and then throws it as EInvArgs. Only this
  // thin step is generated anew for each combination of argument types, while the long switch over
  // the classes exists once, in the source file. Should the formatting itself throw, that
  // exception leaves instead of the intended one. As the function is marked noreturn, a caller
  // with a result type needs no return statement after it.
  RaiseMessageText(AId, MessageString(AId, std::forward<A>(AArgs)...));
}

// The exception class of each entry.
template <TMsg AId>
struct TMessageClass;
// Each row yields a full specialisation that maps the identifier to its class at compile time, so
// TMessageClass<TMsg::DivisionZero>::Type is EMathException. The switch in RaiseMessageText cannot
// serve for this, as it picks the class only while the program runs. The general template above is
// declared but has no body, so asking for the class of a value outside the catalogue is a compile
// error and not a silent default.
#define QB_MESSAGE_CLASS(Id, Class, Text) \
  template <>                             \
  struct TMessageClass<TMsg::Id> {        \
    using Type = Class;                   \
  };
// The specialisations have to be declared before anything uses them, which is why this expansion
// stands ahead of RaiseAs. It also requires that every class named in the list is already declared
// at this point. A new message with a new exception class therefore needs that class in one of the
// headers included above.
QB_MESSAGES(QB_MESSAGE_CLASS)
#undef QB_MESSAGE_CLASS

// The same with a descendant of the entry's class, for a unit whose callers catch its own class.
template <class E, TMsg AId, class... A>
[[noreturn]] void RaiseAs(A&&... AArgs) {
  // Keeps the promise of the catalogue: a handler written for the entry's class must go on
  // catching the error when a unit throws a class of its own. The entry's class itself passes too,
  // because is_base_of holds for a class and itself. For TMsg::NotARealNumber, listed with
  // Exception, E may be Exception or any class derived from it. The check is possible because AId
  // is a template argument here, unlike in Raise. E has to be fully defined at the call, since a
  // class that is merely declared reveals no bases.
  static_assert(std::is_base_of_v<typename TMessageClass<AId>::Type, E>, "a descendant of the entry's class");
  // Thrown directly and not through RaiseMessageText, whose switch would throw the entry's own
  // class, so that handlers for E would miss it. The text comes from MessageString as in Raise, so
  // both ways give the same wording for the same arguments. E needs a constructor that accepts the
  // finished text. The caller writes E and the identifier in angle brackets, as in RaiseAs<E,
  // TMsg::DivisionZero>(), and the argument types are deduced.
  throw E(MessageString(AId, std::forward<A>(AArgs)...));
}

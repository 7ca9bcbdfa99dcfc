#pragma once
// ManagerPartDeleter: deletes the parts DataModelManager owns from the areas
// below its own (the special pages, the job-ticket source, the
// restrictions, named paper). Each overload is defined beside the manager's
// members that make and use that part, where its class is complete, so the
// manager's header keeps the ownership and the order of release without
// naming the parts' classes.
class CbrDataSource;
class CbrServices;
class NamedPaperServices;
class PrintZpifDataSource;
class SpecialPagesDataSource;
class SpecialPagesServices;

struct ManagerPartDeleter {
    void operator()(CbrDataSource* part) const;
    void operator()(CbrServices* part) const;
    void operator()(NamedPaperServices* part) const;
    void operator()(PrintZpifDataSource* part) const;
    void operator()(SpecialPagesDataSource* part) const;
    void operator()(SpecialPagesServices* part) const;
};

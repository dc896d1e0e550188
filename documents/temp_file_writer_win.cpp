// Create, write, flush, rename, and the clean-up on every failure.
#include "documents/temp_file_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/paths.h"

namespace {

// Volume and index of an open file; false when they cannot be had.
bool IdentityOf(HANDLE file, std::pair<DWORD, uint64_t>& id) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return false;
    id = {info.dwVolumeSerialNumber, (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

HANDLE OpenToLookAt(const std::wstring& path) {
    return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The file a save really replaces. A symbolic link on the way is followed: renaming over the
// link would turn it into a copy and leave the file it names unsaved, and the temporary file
// then lies beside that file, on its volume. The target as given when it does not exist yet
// or names itself.
std::wstring FileBehindTarget(const std::wstring& target) {
    HANDLE file = OpenToLookAt(target);
    if (file == INVALID_HANDLE_VALUE) return target;
    std::wstring found(MAX_PATH, L'\0');
    const auto finalPath = [&] {
        return GetFinalPathNameByHandleW(file, found.data(), static_cast<DWORD>(found.size()), FILE_NAME_NORMALIZED);
    };
    DWORD length = finalPath();
    if (length >= found.size()) {
        found.resize(length);
        length = finalPath();
    }
    std::pair<DWORD, uint64_t> targetId;
    const bool identified = IdentityOf(file, targetId);
    CloseHandle(file);
    if (length == 0 || length >= found.size()) return target;
    found.resize(length);
    if (SameFilePath(found, target)) return target;
    // The short form where it fits the classic limit with the longest temporary suffix and still
    // reaches the file (not for "nul.txt" or "notes.").
    const std::wstring plain = PlainPathForm(found);
    if (plain.size() + 11 < MAX_PATH && PlainFormReachesFile(plain)) found = plain;
    // The name given back must reach that very file: Wine's drops the dots and blanks that end a
    // name, so it names another file or none.
    std::pair<DWORD, uint64_t> foundId;
    HANDLE behind = identified ? OpenToLookAt(found) : INVALID_HANDLE_VALUE;
    if (behind == INVALID_HANDLE_VALUE) return target;
    const bool same = IdentityOf(behind, foundId) && foundId == targetId;
    CloseHandle(behind);
    return same ? found : target;
}

// Who owns a file and who may do what with it (owner, group, access list); empty when there is
// no such file or its file system keeps none.
std::vector<BYTE> SecurityOf(const std::wstring& path) {
    const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetFileSecurityW(path.c_str(), parts, nullptr, 0, &needed);
    if (needed == 0) return {};
    std::vector<BYTE> descriptor(needed);
    if (!GetFileSecurityW(path.c_str(), parts, descriptor.data(), needed, &needed)) return {};
    return descriptor;
}

// Whether two descriptors name the same owner and hold the same access entries in the same order.
bool SameOwnerAndAccess(std::vector<BYTE>& a, std::vector<BYTE>& b) {
    PSID ownerA = nullptr, ownerB = nullptr;
    BOOL defaulted = FALSE, presentA = FALSE, presentB = FALSE;
    if (!GetSecurityDescriptorOwner(a.data(), &ownerA, &defaulted) ||
        !GetSecurityDescriptorOwner(b.data(), &ownerB, &defaulted))
        return false;
    if ((ownerA == nullptr) != (ownerB == nullptr) || (ownerA && !EqualSid(ownerA, ownerB))) return false;
    PACL aclA = nullptr, aclB = nullptr;
    if (!GetSecurityDescriptorDacl(a.data(), &presentA, &aclA, &defaulted) ||
        !GetSecurityDescriptorDacl(b.data(), &presentB, &aclB, &defaulted))
        return false;
    if (presentA != presentB || (aclA == nullptr) != (aclB == nullptr)) return false;
    if (!aclA) return true;
    if (aclA->AceCount != aclB->AceCount) return false;
    for (WORD i = 0; i < aclA->AceCount; ++i) {
        void* aceA = nullptr;
        void* aceB = nullptr;
        if (!GetAce(aclA, i, &aceA) || !GetAce(aclB, i, &aceB)) return false;
        const WORD size = static_cast<const ACE_HEADER*>(aceA)->AceSize;
        if (size != static_cast<const ACE_HEADER*>(aceB)->AceSize || memcmp(aceA, aceB, size) != 0) return false;
    }
    return true;
}

// The temporary file, open for writing and shared with nobody; with a descriptor when given one.
HANDLE CreateForWriting(const std::wstring& path, DWORD disposition, void* descriptor) {
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    // DELETE: the file is marked to go when it is closed (DeleteWhenClosed).
    return CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, descriptor ? &attributes : nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Marks the open file to be deleted when its last handle closes, or takes the mark back. The
// system closes the handles of a process that ends, however it ends, so a save killed halfway
// leaves no temporary file behind. (FILE_FLAG_DELETE_ON_CLOSE would do the same, but that mark
// cannot be taken back before the rename.)
bool DeleteWhenClosed(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Gives the new, still empty file the owner and access list of the file it replaces: the rename
// would otherwise leave a private file open to whoever the folder's default lets in. It is made
// again with the target's descriptor, as a new file takes one (under Wine, whose descriptors only
// show a file's mode, that mode then passes the file-creation mask like any new file's, so no
// write right comes to the group). Where the owner may not be assigned, the access list alone is
// set. A file whose security is already the target's is left alone: under Wine setting one is
// lossy (read brings execute, the owner's rights go to its group too), so a file of the common
// mode would change for nothing. False when the file could not be given the access list: it is
// deleted then.
bool TakeSecurityOf(TempFile& temp, std::vector<BYTE>& target) {
    std::vector<BYTE> now = target.empty() ? std::vector<BYTE>() : SecurityOf(temp.Path);
    const bool alreadyTheSame = !now.empty() && SameOwnerAndAccess(now, target);
    bool madeWithIt = false, listSetAfter = false;
    if (!target.empty() && !alreadyTheSame) {
        CloseHandle(temp.Handle);
        DeleteFileW(temp.Path.c_str());
        temp.Handle = CreateForWriting(temp.Path, CREATE_NEW, target.data());
        madeWithIt = temp.Handle != INVALID_HANDLE_VALUE;
        if (!madeWithIt) {
            // Still a new file: whatever took the name meanwhile is not this save's.
            temp.Handle = CreateForWriting(temp.Path, CREATE_NEW, nullptr);
            listSetAfter = temp.Handle != INVALID_HANDLE_VALUE &&
                           SetFileSecurityW(temp.Path.c_str(), DACL_SECURITY_INFORMATION, target.data());
        }
        temp.OnDisk = temp.Handle != INVALID_HANDLE_VALUE;
    }
    if (TempFileCarriesTargetAccess(!target.empty(), alreadyTheSame, madeWithIt, listSetAfter)) return true;
    if (temp.Handle != INVALID_HANDLE_VALUE) CloseHandle(temp.Handle);
    temp.Handle = INVALID_HANDLE_VALUE;
    if (temp.OnDisk) DeleteFileW(temp.Path.c_str());
    temp.OnDisk = false;
    return false;
}

}  // namespace

TempFile::~TempFile() {
    if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
    if (OnDisk) DeleteFileW(Path.c_str());
}

bool CreateTempFile(TempFile& temp, const std::wstring& target) {
    temp.Target = target.empty() ? target : FileBehindTarget(target);
    temp.Path.clear();
    if (temp.Target.empty()) return false;
    // A read-only target is refused at the rename, and its access list would make the temporary
    // file one that cannot be deleted then.
    const DWORD attributes = GetFileAttributesW(temp.Target.c_str());
    std::vector<BYTE> security;
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY)) security = SecurityOf(temp.Target);
    // Only a new file: a name that is taken (by a file of the user's, or a folder) moves on to the next.
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const std::wstring name = TemporaryPathFor(temp.Target, attempt);
        temp.Handle = CreateForWriting(name, CREATE_NEW, nullptr);
        if (temp.Handle != INVALID_HANDLE_VALUE) {
            temp.Path = name;
            break;
        }
        const DWORD error = GetLastError();
        // Another save's file, marked to go when closed, cannot even be looked at on Windows.
        const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                           GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES ||
                           (error == ERROR_ACCESS_DENIED && GetLastError() == ERROR_ACCESS_DENIED);
        if (!taken) {
            SetLastError(error);
            break;
        }
    }
    temp.OnDisk = temp.Handle != INVALID_HANDLE_VALUE;
    if (temp.OnDisk && !TakeSecurityOf(temp, security)) return false;
    // Where the file system keeps no such mark the file is still deleted on every failure seen.
    if (temp.OnDisk) temp.GoesWhenClosed = DeleteWhenClosed(temp.Handle, true);
    return temp.OnDisk;
}

bool WriteAllBytes(HANDLE file, const void* data, uint64_t length) {
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const DWORD part = static_cast<DWORD>(std::min<uint64_t>(length, TempFileWriteChunk));
        DWORD written = 0;
        if (!WriteFile(file, bytes, part, &written, nullptr) || written != part) return false;
        bytes += part;
        length -= part;
    }
    return true;
}

bool CloseTempFile(TempFile& temp, bool wroteAll) {
    bool ok = wroteAll && temp.Handle != INVALID_HANDLE_VALUE;
    if (ok && !FlushFileBuffers(temp.Handle)) ok = false;
    // Complete on disk: kept from here until the rename, the last step.
    if (ok && temp.GoesWhenClosed && !DeleteWhenClosed(temp.Handle, false)) ok = false;
    if (ok) temp.GoesWhenClosed = false;
    if (temp.Handle != INVALID_HANDLE_VALUE) CloseHandle(temp.Handle);
    temp.Handle = INVALID_HANDLE_VALUE;
    if (!ok && temp.OnDisk) {
        DeleteFileW(temp.Path.c_str());
        temp.OnDisk = false;
    }
    return ok;
}

bool ReplaceTargetWithTempFile(TempFile& temp) {
    if (!temp.OnDisk || temp.Handle != INVALID_HANDLE_VALUE) return false;
    const DWORD before = GetFileAttributesW(temp.Target.c_str());
    // A read-only file is not replaced (Wine's rename would, Windows' refuses).
    if (before != INVALID_FILE_ATTRIBUTES && (before & FILE_ATTRIBUTE_READONLY)) {
        DeleteFileW(temp.Path.c_str());
        temp.OnDisk = false;
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (MoveFileExW(temp.Path.c_str(), temp.Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        temp.OnDisk = false;
        // The new file takes the kept attributes of the one it replaces (a hidden file stays hidden).
        const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (before != INVALID_FILE_ATTRIBUTES && (before & kept)) {
            const DWORD now = GetFileAttributesW(temp.Target.c_str());
            if (now != INVALID_FILE_ATTRIBUTES)
                SetFileAttributesW(temp.Target.c_str(), (now & ~FILE_ATTRIBUTE_NORMAL) | (before & kept));
        }
        return true;
    }
    DeleteFileW(temp.Path.c_str());
    temp.OnDisk = false;
    return false;
}

bool WriteFileReplacing(const std::wstring& target, const void* data, size_t length) {
    TempFile temp;
    if (!CreateTempFile(temp, target)) return false;
    if (!CloseTempFile(temp, WriteAllBytes(temp.Handle, data, length))) return false;
    return ReplaceTargetWithTempFile(temp);
}
